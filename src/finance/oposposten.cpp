#include "finance/oposposten.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "print/buchungsnummer.h"
#include "print/auftragsabzuege.h"
#include "print/sorech3.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

double betrag(dbf::WorkArea& debit, std::uint32_t satz) {
    debit.goTo(satz);
    return xb::round(debit.fieldGet("UMSATZ").number(), 2);
}

bool ausgebucht(const dbf::WorkArea& debit) { return xb::upper(xb::alltrim(fieldText(debit, "ERL"))) == "J"; }

// The job of the final invoice in the current row of `debit`; empty for any other row.
std::string schlussrechnungsAuftrag(const dbf::WorkArea& debit) {
    if (!debit.hasField("VORGANG") || xb::alltrim(fieldText(debit, "ART")) != "AR" || !belegbuchung(debit)) return {};
    return xb::alltrim(fieldText(debit, "VORGANG"));
}

}  // namespace

std::vector<OposPosten> oposPosten(dbf::WorkArea& debit, const std::vector<std::uint32_t>& zeilen) {
    const std::set<std::uint32_t> imLauf(zeilen.begin(), zeilen.end());
    std::map<std::uint32_t, double> betraege;          // each row that is an item: its amount
    std::map<std::uint32_t, std::vector<std::uint32_t>> davor;  // a final invoice: the settled partial invoices
    std::set<std::string> auftraege;                   // the jobs whose final invoice took its takings back
    for (std::uint32_t satz : zeilen) betraege[satz] = betrag(debit, satz);
    for (std::uint32_t schluss : zeilen) {
        debit.goTo(schluss);
        const std::string job = schlussrechnungsAuftrag(debit);
        if (job.empty() || !auftraege.insert(job).second) continue;
        // The partial invoices it took back, each with the row of its taking back.
        std::vector<Abschlag> teile = teilrechnungenDerSchlussrechnung(debit, job, fieldText(debit, "RNR"));
        std::erase_if(teile, [](const Abschlag& a) { return a.zurueck == 0; });
        for (const Abschlag& a : teile)
            if (imLauf.count(a.zurueck)) {
                betraege[schluss] = xb::round(betraege[schluss] + betraege[a.zurueck], 2);
                betraege.erase(a.zurueck);
            }
        // Settled with it only where no batch carried a final invoice of the job: a
        // carried one took the partial invoices settled with it along.
        bool getragen = false;
        for (std::uint32_t s : schlussrechnungen(debit, job)) {
            debit.goTo(s);
            getragen = getragen || (!imLauf.count(s) && ausgebucht(debit));
        }
        if (getragen) continue;
        // A partial invoice booked off with its taking back, neither in this run: settled with it.
        for (const Abschlag& a : teile) {
            if (imLauf.count(a.satz) || imLauf.count(a.zurueck)) continue;
            debit.goTo(a.satz);
            if (!ausgebucht(debit)) continue;
            debit.goTo(a.zurueck);
            if (!ausgebucht(debit)) continue;
            betraege[a.satz] = betrag(debit, a.satz);
            betraege[schluss] = xb::round(betraege[schluss] + betrag(debit, a.zurueck), 2);
            davor[schluss].push_back(a.satz);
        }
    }
    std::vector<OposPosten> posten;
    const auto dazu = [&](std::uint32_t satz) {
        if (const auto b = betraege.find(satz); b != betraege.end() && b->second != 0) posten.push_back({satz, b->second});
    };
    for (std::uint32_t satz : zeilen) {
        if (const auto d = davor.find(satz); d != davor.end())
            for (std::uint32_t teil : d->second) dazu(teil);
        dazu(satz);
    }
    return posten;
}

}  // namespace veq
