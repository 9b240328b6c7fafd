#include "finance/restoredjobnumbers.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/lockedchange.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "jobs/jobmaster.h"
#include "jobs/jobnumberwriter.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq {

namespace {

// A job's document: its job and its kind, "AR" (the invoice) or "GR" (the credit note).
using Auftragsbeleg = std::pair<double, std::string>;

bool imAuftragGefuehrt(const std::string& art) { return art == "AR" || art == "GR"; }

std::string schluessel(const std::string& nummer) { return xb::upper(xb::alltrim(nummer)); }

// For each job's invoice and credit note, the numbers a receivable or booking carries as its.
std::map<Auftragsbeleg, std::set<std::string>> gebucht(const std::vector<Belegeintrag>& belege) {
    std::map<Auftragsbeleg, std::set<std::string>> out;
    for (const Belegeintrag& e : belege)
        if (e.traeger.stand == Belegstand::Gebucht && imAuftragGefuehrt(e.traeger.art) && e.traeger.auftrag > 0)
            out[{e.traeger.auftrag, e.traeger.art}].insert(e.nummer);
    return out;
}

// For each job's invoice and credit note, the number its record holds.
std::map<Auftragsbeleg, std::string> imAuftrag(const std::vector<Belegeintrag>& belege) {
    std::map<Auftragsbeleg, std::string> out;
    for (const Belegeintrag& e : belege)
        if (e.traeger.quelle == "VORDAT") out.emplace(Auftragsbeleg{e.traeger.auftrag, e.traeger.art}, e.nummer);
    return out;
}

// What a job is given back: the booked number and the date it is booked under.
struct Rueckgabe {
    std::string nummer;
    xb::Date am;
};

// The number a job's record is to hold again, if any: none where it holds one of the
// booked numbers of its kind, or holds another that it did not hold before the restore
// (that one is the record's own, named for the user to check). Of several booked, the
// one the job held before the restore, else the one booked last.
std::optional<Rueckgabe> rueckgabe(const Auftragsbeleg& beleg, const std::set<std::string>& nummern,
                                   const std::string& jetzt, const std::string& frueher) {
    const auto gebuchtAm = [&](const std::string& n) {
        return eigenGebuchtAm(n, {beleg.second, beleg.first, {}, {}}).value_or(xb::Date());
    };
    if (nummern.count(jetzt)) return std::nullopt;
    if (nummern.count(frueher)) return Rueckgabe{frueher, gebuchtAm(frueher)};
    if (!jetzt.empty()) return std::nullopt;
    std::optional<Rueckgabe> out;
    for (const std::string& n : nummern)
        if (const xb::Date am = gebuchtAm(n); !out || am >= out->am) out = Rueckgabe{n, am};
    return out;
}

std::string belegname(const std::string& art) { return art == "GR" ? "Gutschrift" : "Rechnung"; }

std::string auftragText(double auftrag) { return "Auftrag " + wholeNumberRounded(auftrag); }

}  // namespace

std::vector<std::string> auftragsbelegeBehalten(const std::vector<Belegeintrag>& vorher, bool& ganz) {
    const std::vector<Belegeintrag> nachher = alleBelegtraeger();
    const std::map<Auftragsbeleg, std::string> jetzt = imAuftrag(nachher), frueher = imAuftrag(vorher);
    const auto von = [](const std::map<Auftragsbeleg, std::string>& m, const Auftragsbeleg& b) {
        const auto it = m.find(b);
        return it == m.end() ? std::string() : it->second;
    };
    std::map<double, std::map<std::string, Rueckgabe>> zurueck;  // by job, by kind
    std::vector<std::string> zeilen;
    for (const auto& [beleg, nummern] : gebucht(nachher)) {
        const std::string hier = von(jetzt, beleg);
        // A job's record holding what it held before the restore is not the restore's:
        // the job masters stayed, or the set holds the job as it stood.
        if (hier == von(frueher, beleg)) continue;
        if (const auto r = rueckgabe(beleg, nummern, hier, von(frueher, beleg))) {
            zurueck[beleg.first][beleg.second] = *r;
        } else if (!hier.empty() && !nummern.count(hier)) {
            zeilen.push_back(auftragText(beleg.first) + " trägt " + belegname(beleg.second) + " " + hier + ", gebucht ist " +
                             belegname(beleg.second) + " " + *nummern.rbegin() + ": bitte prüfen");
        }
    }
    if (zurueck.empty()) return zeilen;

    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
    if (!jobs.used()) {
        tables.add(area::VORDAT);
        if (!jobMasterOpen()) {
            ganz = false;
            zeilen.push_back("Die Auftragsdatei VORDAT ist nicht zu öffnen: gebuchte Rechnungen und Gutschriften");
            zeilen.push_back("sind nicht wieder in ihre Aufträge eingetragen; bitte vor dem nächsten Druck prüfen");
            return zeilen;
        }
    }
    dbf::workspace().select(area::VORDAT);
    const auto fehlt = [&](const dbf::WorkArea& j) {
        const auto it = zurueck.find(j.fieldGet("VORGANG").number());
        if (it == zurueck.end()) return false;
        for (const auto& [art, r] : it->second)
            if (schluessel(fieldText(j, art == "GR" ? "GNR" : "RNR")) != r.nummer) return true;
        return false;
    };
    std::vector<std::uint32_t> saetze;
    jobs.setOrder(0);
    for (jobs.goTop(); !jobs.eof(); jobs.skip())
        if (!jobs.deleted() && fehlt(jobs)) saetze.push_back(static_cast<std::uint32_t>(jobs.recno()));
    const std::vector<std::uint32_t> gehalten =
        changeLockedRecords(jobs, saetze, fehlt, [&](const std::vector<std::uint32_t>& held) {
            for (std::uint32_t recno : held) {
                jobs.goTo(recno);
                for (const auto& [art, r] : zurueck.at(jobs.fieldGet("VORGANG").number()))
                    gebuchtenBelegEintragen(jobs, art == "GR", r.nummer, r.am);
            }
        });
    for (std::uint32_t recno : gehalten) {
        jobs.goTo(recno);
        const double auftrag = jobs.fieldGet("VORGANG").number();
        for (const auto& [art, r] : zurueck.at(auftrag))
            zeilen.push_back(auftragText(auftrag) + " behält " + belegname(art) + " " + r.nummer + " (gebucht)");
    }
    if (gehalten.size() < saetze.size()) {
        ganz = false;
        zeilen.push_back(std::to_string(saetze.size() - gehalten.size()) +
                         " Aufträge sind gesperrt und tragen ihre gebuchte Rechnung oder Gutschrift nicht: "
                         "bitte vor dem nächsten Druck prüfen");
    }
    return zeilen;
}

}  // namespace veq
