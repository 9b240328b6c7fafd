#include "finance/restoredhandovers.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "common/workareas.h"
#include "data/guards.h"
#include "data/lockedchange.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "print/buchungsnummer.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/folders.h"
#include "xb/text.h"

namespace veq {

namespace {

using Schluessel = std::pair<std::string, std::string>;

// What a restore that could not mark everything again leaves to the next one.
const std::string kNachholen = "das holt die nächste Übergabe, Rücksicherung oder der nächste Programmstart nach";

std::string feld(const dbf::WorkArea& debit, const char* name) { return xb::alltrim(fieldText(debit, name)); }

Schluessel schluessel(const std::string& nummer, const std::string& art) { return {xb::upper(nummer), art}; }

Schluessel schluessel(const dbf::WorkArea& debit) { return schluessel(feld(debit, "RNR"), feld(debit, "ART")); }

// A receivable's document: its number and its kind (TRNR), as a booking's.
Schluessel forderungsschluessel(const dbf::WorkArea& ford) { return schluessel(feld(ford, "RNR"), feld(ford, "TRNR")); }

std::string wertVon(const std::vector<std::pair<std::string, xb::Value>>& felder, const char* name) {
    for (const auto& [n, wert] : felder)
        if (n == name) return wert.isText() ? xb::alltrim(wert.text()) : std::string();
    return {};
}

Schluessel forderungsschluessel(const Forderungsstand& f) { return schluessel(f.nummer, wertVon(f.felder, "TRNR")); }


// Whether the booking went to the accounting as it stood.
bool uebergebenWie(const UebergebeneBuchung& b) { return wertVon(b.felder, "ERL") == "J"; }

// Whether the set's row of the booking's document is put back as the booking stood: one
// handed over, or a correction; any other booking is only added where the set holds none.
bool ueberschreibt(const UebergebeneBuchung& b) { return b.berichtigung || uebergebenWie(b); }

// Whether the row holds every field as the booking went.
bool wieUebergeben(const dbf::WorkArea& debit, const UebergebeneBuchung& b) {
    for (const auto& [name, wert] : b.felder)
        if (debit.hasField(name) && !(debit.fieldGet(name) == wert)) return false;
    return true;
}

void schreiben(dbf::WorkArea& debit, const UebergebeneBuchung& b) {
    for (const auto& [name, wert] : b.felder)
        if (debit.hasField(name)) debit.fieldPut(name, wert);
}

// "Buchung 10000/K1 (an DATEV übergeben)": a booking the ledger of document numbers does
// not name as a document's own, such as a correcting one.
std::string buchungText(const dbf::WorkArea& debit) { return "Buchung " + feld(debit, "RNR") + " (an DATEV übergeben)"; }

// The area `nr` selected, opened by `tables` with `oeffnen` where it was closed; false
// when it can't be opened.
bool ausgewaehlt(OpenedTables& tables, int nr, bool (*oeffnen)()) {
    if (!dbf::workspace().area(nr).used()) {
        tables.add(nr);
        if (!oeffnen()) return false;
    }
    dbf::workspace().select(nr);
    return true;
}

bool debitAusgewaehlt(OpenedTables& tables) { return ausgewaehlt(tables, area::DEBIT, &debitDa); }

std::vector<std::pair<std::string, xb::Value>> felderVon(const dbf::WorkArea& a) {
    std::vector<std::pair<std::string, xb::Value>> felder;
    for (int pos = 1; pos <= a.fieldCount(); ++pos) felder.emplace_back(a.fieldName(pos), a.fieldGet(pos));
    return felder;
}

// Whether booking `buchung` is document `beleg`'s own, its settlement's or a correction's.
bool buchungVon(const std::string& buchung, const std::string& beleg) {
    const std::string b = xb::upper(buchung), d = xb::upper(beleg);
    return b == d || b.starts_with(d + "/");
}

// Whether `nummer` is the number of a correction of a document of `belege` (its n-th, as
// buchungsnummer makes it).
bool berichtigung(const std::string& nummer, const std::set<std::string>& belege) {
    const std::size_t strich = nummer.rfind('/');
    if (strich == std::string::npos || !belege.count(xb::upper(nummer.substr(0, strich)))) return false;
    for (int n = 1; n <= 99; ++n)
        if (xb::upper(buchungsnummer(nummer.substr(0, strich), Buchungsart::Berichtigung, n)) == xb::upper(nummer))
            return true;
    return false;
}

// Every booking of DEBIT as it stands, a correction of a document printed again told.
std::vector<UebergebeneBuchung> buchungenVorher(const std::vector<Belegeintrag>& belege) {
    std::map<Schluessel, const Belegeintrag*> eigene;
    std::set<std::string> nummern;
    for (const Belegeintrag& e : belege) {
        if (e.traeger.quelle == "DEBIT")
            eigene.emplace(schluessel(xb::alltrim(e.nummer), e.traeger.art), &e);
        nummern.insert(xb::upper(xb::alltrim(e.nummer)));
    }
    std::vector<UebergebeneBuchung> out;
    if (!buchungsdateiDa()) return out;
    const KeepSelected keep;
    OpenedTables tables;
    if (!debitAusgewaehlt(tables)) return out;
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    const int order = debit.order();
    debit.setOrder(0);
    for (debit.goTop(); !debit.eof(); debit.skip()) {
        if (debit.deleted()) continue;
        UebergebeneBuchung b{feld(debit, "RNR"), feld(debit, "ART"), felderVon(debit), {},
                             berichtigung(feld(debit, "RNR"), nummern)};
        const auto it = eigene.find(schluessel(b.nummer, b.art));
        b.text = it != eigene.end() ? belegtraegerText(it->second->nummer, it->second->traeger) : buchungText(debit);
        out.push_back(std::move(b));
    }
    debit.setOrder(order);
    return out;
}

// Of the rows `vorher` a table held before the restore, by their document's number and
// kind (`von` of a row read, `vonVorher` of one kept), those of a document the table
// `a` holds no row of now: written since the set the restore brought back. The one
// answer to "since the set" for the receivables and the bookings.
template <class Zeile, class Von, class VonVorher>
std::map<Schluessel, const Zeile*> seitDerSicherung(dbf::WorkArea& a, const std::vector<Zeile>& vorher, Von von,
                                                     VonVorher vonVorher) {
    std::map<Schluessel, const Zeile*> fehlend;
    for (const Zeile& z : vorher) fehlend.emplace(vonVorher(z), &z);
    a.setOrder(0);
    for (a.goTop(); !a.eof() && !fehlend.empty(); a.skip())
        if (!a.deleted()) fehlend.erase(von(a));
    return fehlend;
}

}  // namespace

UebergabenVorher uebergebeneBuchungen(const std::vector<Belegeintrag>& belege) {
    UebergabenVorher vorher;
    vorher.buchungen = buchungenVorher(belege);
    const KeepSelected keep;
    OpenedTables tables;
    if (!os::isFile(g<Folders>().faktpfad + "FORD.DBF") || !ausgewaehlt(tables, area::FORD, &fordDa)) return vorher;
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    const int order = ford.order();
    ford.setOrder(0);
    for (ford.goTop(); !ford.eof(); ford.skip())
        if (!ford.deleted()) vorher.forderungen.push_back({feld(ford, "RNR"), felderVon(ford)});
    ford.setOrder(order);
    return vorher;
}

namespace {

// The receivables of `vorher` of a document FORD holds none of now put back as they
// stood, and those of a document printed again since (a correction of it among
// `belege`) put back as they stood over the set's, as one change of FORD; the summary's
// lines naming them.
std::vector<std::string> forderungenBehalten(const std::vector<Forderungsstand>& vorher,
                                             const std::vector<const UebergebeneBuchung*>& belege, bool& ganz) {
    if (vorher.empty()) return {};
    std::map<Schluessel, const Forderungsstand*> nachgedruckt;
    for (const Forderungsstand& f : vorher)
        for (const UebergebeneBuchung* b : belege)
            if (b->berichtigung && buchungVon(b->nummer, f.nummer)) nachgedruckt.emplace(forderungsschluessel(f), &f);
    const KeepSelected keep;
    OpenedTables tables;
    if (!ausgewaehlt(tables, area::FORD, &fordDa)) {
        ganz = false;
        return {"Die Forderungsdatei FORD.DBF ist nicht zu öffnen: die Forderungen der seit der Sicherung",
                "gedruckten Belege sind noch nicht wiederhergestellt; " + kNachholen};
    }
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    const auto frueher = [&](const dbf::WorkArea& f) -> const Forderungsstand* {
        const auto it = nachgedruckt.find(forderungsschluessel(f));
        return it == nachgedruckt.end() ? nullptr : it->second;
    };
    const auto anders = [&](const dbf::WorkArea& f) {
        const Forderungsstand* vorher = frueher(f);
        if (!vorher) return false;
        for (const auto& [name, wert] : vorher->felder)
            if (f.hasField(name) && !(f.fieldGet(name) == wert)) return true;
        return false;
    };
    const std::map<Schluessel, const Forderungsstand*> fehlend = seitDerSicherung(
        ford, vorher, [](const dbf::WorkArea& f) { return forderungsschluessel(f); },
        [](const Forderungsstand& f) { return forderungsschluessel(f); });
    std::vector<std::uint32_t> ueberschreiben;
    for (ford.goTop(); !ford.eof(); ford.skip())
        if (!ford.deleted() && anders(ford)) ueberschreiben.push_back(static_cast<std::uint32_t>(ford.recno()));
    if (fehlend.empty() && ueberschreiben.empty()) return {};
    const auto wiederherstellen = [&](const Forderungsstand& f) {
        for (const auto& [name, wert] : f.felder)
            if (ford.hasField(name)) ford.fieldPut(name, wert);
    };
    std::vector<const Forderungsstand*> behalten;
    const std::vector<std::uint32_t> geschrieben =
        changeLockedRecords(ford, ueberschreiben, anders, [&](const std::vector<std::uint32_t>& gehalten) {
            for (std::uint32_t r : gehalten) {
                ford.goTo(r);
                behalten.push_back(frueher(ford));
                wiederherstellen(*behalten.back());
            }
            for (const auto& [k, f] : fehlend) {
                if (!ford.appendBlank()) throw dbf::Error("FORD", "a receivable kept can't be added back");
                wiederherstellen(*f);
                behalten.push_back(f);
            }
        });
    std::vector<std::string> zeilen;
    for (const Forderungsstand* f : behalten)
        zeilen.push_back("  Forderung " + f->nummer + " wie vor der Rücksicherung");
    if (geschrieben.size() < ueberschreiben.size()) {
        ganz = false;
        zeilen.push_back(std::to_string(ueberschreiben.size() - geschrieben.size()) +
                         " Forderungen erneut gedruckter Belege sind gesperrt und stehen wie in der Sicherung: " +
                         kNachholen);
    }
    return zeilen;
}

// The bookings of `vorher` that DEBIT does not hold as they went put back, as one
// change: a booking handed over or correcting over the set's row of its document, every
// booking of a document the set holds no row of as a row of its own; the summary's
// lines naming them.
std::vector<std::string> buchungenBehalten(const std::vector<UebergebeneBuchung>& vorher, bool& ganz) {
    if (vorher.empty() || !buchungsdateiDa()) return {};
    const KeepSelected keep;
    OpenedTables tables;
    if (!debitAusgewaehlt(tables)) {
        ganz = false;
        return {"Die Buchungsdatei DEBIT.DBF ist nicht zu öffnen: seit der Sicherung gedruckte und übergebene",
                "Buchungen sind noch nicht wiederhergestellt; " + kNachholen};
    }
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    std::map<Schluessel, const UebergebeneBuchung*> uebergabe;
    for (const UebergebeneBuchung& b : vorher)
        if (ueberschreibt(b)) uebergabe.emplace(schluessel(b.nummer, b.art), &b);
    const auto frueher = [&](const dbf::WorkArea& d) -> const UebergebeneBuchung* {
        const auto it = uebergabe.find(schluessel(d));
        return it == uebergabe.end() ? nullptr : it->second;
    };
    const std::map<Schluessel, const UebergebeneBuchung*> fehlend = seitDerSicherung(
        debit, vorher, [](const dbf::WorkArea& d) { return schluessel(d); },
        [](const UebergebeneBuchung& b) { return schluessel(b.nummer, b.art); });
    // The set's rows of a booking handed over or correcting since, its first of each.
    std::vector<std::uint32_t> anders;
    std::set<Schluessel> gesehen;
    for (debit.goTop(); !debit.eof(); debit.skip()) {
        if (debit.deleted()) continue;
        const UebergebeneBuchung* b = frueher(debit);
        if (!b || !gesehen.insert(schluessel(debit)).second) continue;
        if (!wieUebergeben(debit, *b)) anders.push_back(static_cast<std::uint32_t>(debit.recno()));
    }
    std::vector<const UebergebeneBuchung*> behalten;
    const std::vector<std::uint32_t> geschrieben = anders.empty() && fehlend.empty() ? anders : changeLockedRecords(
        debit, anders, [&](const dbf::WorkArea& d) { return frueher(d) && !wieUebergeben(d, *frueher(d)); },
        [&](const std::vector<std::uint32_t>& gehalten) {
            for (std::uint32_t r : gehalten) {
                debit.goTo(r);
                behalten.push_back(frueher(debit));
                schreiben(debit, *behalten.back());
            }
            for (const auto& [k, b] : fehlend) {
                if (!debit.appendBlank()) throw dbf::Error("DEBIT", "a booking kept can't be added back");
                schreiben(debit, *b);
                behalten.push_back(b);
            }
        });
    std::vector<std::string> zeilen;
    const auto nennen = [&](const std::string& kopf, const std::function<bool(const UebergebeneBuchung&)>& wovon) {
        bool genannt = false;
        for (const UebergebeneBuchung* b : behalten) {
            if (!wovon(*b)) continue;
            if (!genannt) zeilen.push_back(kopf);
            genannt = true;
            zeilen.push_back("  " + b->text);
        }
    };
    nennen("Seit der Sicherung übergeben, bleibt als übergeben markiert:", uebergebenWie);
    nennen("Seit der Sicherung erneut gedruckt, bleibt gebucht:",
           [](const UebergebeneBuchung& b) { return b.berichtigung && !uebergebenWie(b); });
    nennen("Seit der Sicherung gedruckt, bleibt gebucht:", [](const UebergebeneBuchung& b) { return !ueberschreibt(b); });
    if (geschrieben.size() < anders.size()) {
        ganz = false;
        zeilen.push_back(std::to_string(anders.size() - geschrieben.size()) +
                         " seit der Sicherung übergebene Buchungen sind gesperrt und stehen noch offen: " + kNachholen);
    }
    return zeilen;
}

}  // namespace

UebergabenBehalten uebergabenBehalten(const UebergabenVorher& alles) {
    UebergabenBehalten out;
    out.zeilen = buchungenBehalten(alles.buchungen, out.ganz);
    // The receivables: one the set lacks is put back even where its booking stood as it
    // went already (a restore killed after DEBIT's rows).
    std::vector<const UebergebeneBuchung*> alle;
    for (const UebergebeneBuchung& b : alles.buchungen) alle.push_back(&b);
    for (std::string& z : forderungenBehalten(alles.forderungen, alle, out.ganz)) out.zeilen.push_back(std::move(z));
    return out;
}

}  // namespace veq
