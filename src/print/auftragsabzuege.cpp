/*
 * Works out from a job's bookings in DEBIT which invoices have already billed it, and lets two
 * decisions follow: what an invoice deducts, and whether the user is asked before the job is
 * billed again. Both rest on rechnungenDesAuftrags, so they go by the same list of invoices. That
 * walk may move DEBIT's record, so a caller shouldn't count on its position there.
 */
#include "print/auftragsabzuege.h"

#include <algorithm>
#include <utility>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "print/buchungsnummer.h"
#include "print/walkroutines.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

std::vector<std::uint32_t> schlussrechnungen(dbf::WorkArea& debit, const std::string& job) {
    return auftragsbuchungen(debit, job, [](const dbf::WorkArea& d) {
        return xb::alltrim(fieldText(d, "ART")) == "AR" && belegbuchung(d);
    });
}

std::vector<Abgerechnet> rechnungenDesAuftrags(dbf::WorkArea& debit, const std::string& job) {
    std::vector<std::uint32_t> saetze = schlussrechnungen(debit, job);
    // Record numbers stand in for the order of booking, so that the front of the result is the
    // job's first invoice, which abzuegeDerRechnung relies on.
    std::sort(saetze.begin(), saetze.end());
    std::vector<std::string> nummern;
    for (std::uint32_t satz : saetze) {
        // The numbers are all copied out before belegGebucht gets the same area, so nothing here
        // depends on the record it leaves current.
        debit.goTo(satz);
        nummern.push_back(xb::alltrim(fieldText(debit, "RNR")));
    }
    std::vector<Abgerechnet> out;
    for (const std::string& rnr : nummern) out.push_back({rnr, belegGebucht(debit, rnr)});
    debit.setOrder(1);
    return out;
}

bool eineDerRechnungen(const std::vector<Abgerechnet>& rechnungen, std::string_view beleg) {
    const std::string schluessel = xb::upper(xb::alltrim(beleg));
    if (schluessel.empty()) return false;
    const std::string nummer = buchungsnummer(schluessel, Buchungsart::Beleg);
    return std::any_of(rechnungen.begin(), rechnungen.end(), [&](const Abgerechnet& r) { return r.rnr == nummer; });
}

Abzuege abzuegeDerRechnung(dbf::WorkArea& debit, const std::string& job, std::string_view beleg) {
    Abzuege a;
    a.teilrechnungen = teilrechnungenDerSchlussrechnung(debit, job, beleg);
    const std::vector<Abgerechnet> rechnungen = rechnungenDesAuftrags(debit, job);
    // With 10001 and 10004 booked, a reprint of 10001 gives true, while 10004 or a blank number
    // gives false.
    a.anzahlungen = rechnungen.empty() || eineDerRechnungen({rechnungen.front()}, beleg);
    return a;
}

// Expects at least one invoice; weiterAbrechnen returns before it would pass none.
std::string abgerechnetText(const std::string& job, const std::vector<Abgerechnet>& rechnungen) {
    if (rechnungen.size() == 1)
        return "Auftrag " + job + " ist mit Rechnung " + rechnungen.front().rnr + " über " +
               belegBetrag(rechnungen.front().betrag) + " abgerechnet";
    std::string text = "Auftrag " + job + " ist mit den Rechnungen ";
    for (std::size_t i = 0; i < rechnungen.size(); ++i)
        text += (i == 0 ? "" : i + 1 == rechnungen.size() ? " und " : ", ") + rechnungen[i].rnr + " (" +
                belegBetrag(rechnungen[i].betrag) + ")";
    return text + " abgerechnet";
}

bool weiterAbrechnen(double vorgang, std::string_view nummer, bool teilrechnung) {
    if (!buchungsdateiDa() || !debitDa()) return true;
    const std::string job = xb::ltrim(xb::str(vorgang, 5));
    std::vector<Abgerechnet> rechnungen;
    {
        const KeepSelected keep;
        rechnungen = rechnungenDesAuftrags(dbf::workspace().area(area::DEBIT), job);
    }
    // Being a reprint excuses only a full invoice; a partial one is asked about as soon as the job
    // has any booked invoice.
    if (rechnungen.empty() || (!teilrechnung && eineDerRechnungen(rechnungen, nummer))) return true;
    DialogState& ds = g<DialogState>();
    // The print's own help id again after the question, for what it says next.
    const std::string hilfe = std::exchange(ds.wnr, teilrechnung ? "H1711" : "H2305");
    const std::string frage = teilrechnung ? "Trotzdem eine Teilrechnung drucken?" : "Trotzdem eine weitere Rechnung drucken?";
    std::string antwort = "N";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, abgerechnetText(job, rechnungen) + ".");
    gl.text(5, 5, frage);
    gl.get(5 + g<Workstation>().hz, 5 + static_cast<double>(xb::len(frage)) + 2, ui::anchor(antwort, "antwort"), "!")
        .withValid(oneOf(antwort, "JN"));
    // ESC counts as no even where J already stands in the field.
    const bool weiter = ReadGui(gl, ds.titelzeile) && !ds.esca && antwort == "J";
    ds.wnr = hilfe;
    return weiter;
}

}  // namespace veq
