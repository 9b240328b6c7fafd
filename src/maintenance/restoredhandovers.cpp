/*
 * Carries bookings already handed over to DATEV across a restore of the backup set, which would
 * otherwise show them as open again. `uebergebeneBuchungen` is called before the restore and
 * copies the handed-over rows of DEBIT and the receivables in FORD that belong to them.
 * `uebergabenBehalten` takes that copy afterwards, corrects the rows that differ, adds the missing
 * ones and returns the lines for the summary. Bookings are matched by number and kind, never by
 * record number, since the restored tables may hold their rows elsewhere.
 */
#include "maintenance/restoredhandovers.h"

#include <cstdint>
#include <map>
#include <utility>

#include "common/workareas.h"
#include "data/guards.h"
#include "data/lockedchange.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq {

namespace {

using Schluessel = std::pair<std::string, std::string>;

std::string feld(const dbf::WorkArea& debit, const char* name) { return xb::alltrim(fieldText(debit, name)); }

// The number is compared without regard to case, the kind exactly as stored.
Schluessel schluessel(const std::string& nummer, const std::string& art) { return {xb::upper(nummer), art}; }

Schluessel schluessel(const dbf::WorkArea& debit) { return schluessel(feld(debit, "RNR"), feld(debit, "ART")); }

// ERL "J" is the mark of a booking handed over; rows without it are not copied and so are left as
// the restore brings them.
bool uebergeben(const dbf::WorkArea& debit) { return feld(debit, "ERL") == "J"; }

// Whether the row holds every field as the booking went.
bool wieUebergeben(const dbf::WorkArea& debit, const UebergebeneBuchung& b) {
    // A field the restored table lacks is passed over, here and in `schreiben`. Otherwise a set
    // with an older structure would count as different even after every possible field was
    // written.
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
        // Only an area that was closed is entered in `tables`; one the caller already had open is
        // used as it is.
        tables.add(nr);
        if (!oeffnen()) return false;
    }
    dbf::workspace().select(nr);
    return true;
}

bool debitAusgewaehlt(OpenedTables& tables) { return ausgewaehlt(tables, area::DEBIT, &debitDa); }

// Each value is kept with its field name, so it can be written back into a table whose fields are
// ordered differently. Positions count from 1.
std::vector<std::pair<std::string, xb::Value>> felderVon(const dbf::WorkArea& a) {
    std::vector<std::pair<std::string, xb::Value>> felder;
    for (int pos = 1; pos <= a.fieldCount(); ++pos) felder.emplace_back(a.fieldName(pos), a.fieldGet(pos));
    return felder;
}

// Whether booking `buchung` is document `beleg`'s own, its settlement's or a correction's.
bool buchungVon(const std::string& buchung, const std::string& beleg) {
    // For document 10000 the bookings "10000" and "10000/K1" match, while "100001" does not,
    // because the slash is part of the comparison.
    const std::string b = xb::upper(buchung), d = xb::upper(beleg);
    return b == d || b.starts_with(d + "/");
}

// Every booking of DEBIT handed over, as it stands.
std::vector<UebergebeneBuchung> buchungenVorher(const std::vector<Belegeintrag>& belege) {
    // The pointers lead into `belege`, which outlives this map. Only documents whose carrier is a
    // DEBIT row handed over are entered; they supply the text for the summary.
    std::map<Schluessel, const Belegeintrag*> eigene;
    for (const Belegeintrag& e : belege)
        if (e.traeger.quelle == "DEBIT" && e.traeger.anDatev)
            eigene.emplace(schluessel(xb::alltrim(e.nummer), e.traeger.art), &e);
    std::vector<UebergebeneBuchung> out;
    if (!buchungsdateiDa()) return out;
    const KeepSelected keep;
    OpenedTables tables;
    if (!debitAusgewaehlt(tables)) return out;
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    // The area may be the caller's, so its order is put back after the scan. Order 0 walks the
    // records as they are stored, independent of any index.
    const int order = debit.order();
    debit.setOrder(0);
    for (debit.goTop(); !debit.eof(); debit.skip()) {
        if (debit.deleted() || !uebergeben(debit)) continue;
        UebergebeneBuchung b{feld(debit, "RNR"), feld(debit, "ART"), felderVon(debit), {}};
        const auto it = eigene.find(schluessel(b.nummer, b.art));
        b.text = it != eigene.end() ? belegtraegerText(it->second->nummer, it->second->traeger) : buchungText(debit);
        out.push_back(std::move(b));
    }
    debit.setOrder(order);
    return out;
}

}  // namespace

UebergabenVorher uebergebeneBuchungen(const std::vector<Belegeintrag>& belege) {
    UebergabenVorher vorher;
    vorher.buchungen = buchungenVorher(belege);
    // Without a booking handed over there is no receivable to keep, and FORD is not opened.
    if (vorher.buchungen.empty()) return vorher;
    const KeepSelected keep;
    OpenedTables tables;
    if (!ausgewaehlt(tables, area::FORD, &fordDa)) return vorher;
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    const int order = ford.order();
    ford.setOrder(0);
    for (ford.goTop(); !ford.eof(); ford.skip()) {
        if (ford.deleted()) continue;
        const std::string nummer = feld(ford, "RNR");
        for (const UebergebeneBuchung& b : vorher.buchungen)
            if (buchungVon(b.nummer, nummer)) {
                // Stored once, however many bookings lead to it: 10000 and 10000/K1 both belong to
                // receivable 10000, and the `break` prevents a second copy.
                vorher.forderungen.push_back({nummer, felderVon(ford)});
                break;
            }
    }
    ford.setOrder(order);
    return vorher;
}

namespace {

// The receivables of `vorher` of the documents in `belege` that the set holds none of put
// back as they stood, as one change of FORD; the summary's lines naming them.
std::vector<std::string> forderungenBehalten(const std::vector<Forderungsstand>& vorher,
                                             const std::vector<const UebergebeneBuchung*>& belege) {
    // Starts with the receivables of all the bookings given; the scan below strikes out those the
    // restored set holds. One that is present is left as restored, even if its fields differ.
    // Keyed by number in upper case, so a number is added back once at most.
    std::map<std::string, const Forderungsstand*> fehlend;
    for (const Forderungsstand& f : vorher)
        for (const UebergebeneBuchung* b : belege)
            if (buchungVon(b->nummer, f.nummer)) fehlend.emplace(xb::upper(f.nummer), &f);
    if (fehlend.empty()) return {};
    const KeepSelected keep;
    OpenedTables tables;
    if (!ausgewaehlt(tables, area::FORD, &fordDa))
        return {"Die Forderungsdatei FORD.DBF ist nicht zu öffnen: die Forderungen der seit der Sicherung",
                "übergebenen Belege sind nicht wiederhergestellt; bitte vor der nächsten Übergabe prüfen"};
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    ford.setOrder(0);
    for (ford.goTop(); !ford.eof(); ford.skip())
        if (!ford.deleted()) fehlend.erase(xb::upper(feld(ford, "RNR")));
    if (fehlend.empty()) return {};
    std::vector<const Forderungsstand*> behalten;
    {
        // The block ends the change before the records are unlocked, so nobody can lock a new row
        // while it is still being written.
        const dbf::TableChange change(ford);
        for (const auto& [k, f] : fehlend) {
            if (!ford.appendBlank()) throw dbf::Error("FORD", "a receivable handed over can't be added back");
            for (const auto& [name, wert] : f->felder)
                if (ford.hasField(name)) ford.fieldPut(name, wert);
            behalten.push_back(f);
        }
    }
    ford.unlock();
    std::vector<std::string> zeilen;
    for (const Forderungsstand* f : behalten)
        zeilen.push_back("  Forderung " + f->nummer + " wie vor der Rücksicherung");
    return zeilen;
}

}  // namespace

// Expects the copy made before the restore. Returns nothing where there was no handed-over booking
// or where the restored set agrees with the copy in every one of them. A row that can't be added
// raises dbf::Error to the caller.
std::vector<std::string> uebergabenBehalten(const UebergabenVorher& alles) {
    const std::vector<UebergebeneBuchung>& vorher = alles.buchungen;
    if (vorher.empty() || !buchungsdateiDa()) return {};
    const KeepSelected keep;
    OpenedTables tables;
    if (!debitAusgewaehlt(tables))
        return {"Die Buchungsdatei DEBIT.DBF ist nicht zu öffnen: seit der Sicherung übergebene Buchungen",
                "sind nicht wieder als übergeben markiert; bitte vor der nächsten Übergabe prüfen"};
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    std::map<Schluessel, const UebergebeneBuchung*> uebergabe;
    // The map points into `alles`, and so does `behalten` later on; the copy must stay unchanged
    // until the lines are made.
    for (const UebergebeneBuchung& b : vorher) uebergabe.emplace(schluessel(b.nummer, b.art), &b);
    const auto frueher = [&](const dbf::WorkArea& d) -> const UebergebeneBuchung* {
        const auto it = uebergabe.find(schluessel(d));
        return it == uebergabe.end() ? nullptr : it->second;
    };
    // The set's rows of a booking handed over since, and the bookings it holds no row of.
    std::vector<std::uint32_t> anders;
    // Begins as every booking of the copy and loses one with each row found; what is left after
    // the scan has to be appended.
    std::map<Schluessel, const UebergebeneBuchung*> fehlend = uebergabe;
    debit.setOrder(0);
    for (debit.goTop(); !debit.eof(); debit.skip()) {
        if (debit.deleted()) continue;
        const UebergebeneBuchung* b = frueher(debit);
        // The erase also serves as a check for repeats: it succeeds for the first row of a key
        // only, so a second row with the same number and kind is neither compared nor changed. It
        // comes before the comparison because a row that differs is present all the same and must
        // not be appended too.
        if (!b || !fehlend.erase(schluessel(debit))) continue;
        if (!wieUebergeben(debit, *b)) anders.push_back(static_cast<std::uint32_t>(debit.recno()));
    }
    if (anders.empty() && fehlend.empty()) return {};
    std::vector<const UebergebeneBuchung*> behalten;
    // The condition repeats the test of the scan, so it can be asked again of a record as it
    // stands at that moment.
    const std::vector<std::uint32_t> geschrieben = changeLockedRecords(
        debit, anders, [&](const dbf::WorkArea& d) { return frueher(d) && !wieUebergeben(d, *frueher(d)); },
        [&](const std::vector<std::uint32_t>& gehalten) {
            for (std::uint32_t r : gehalten) {
                debit.goTo(r);
                // Looks up the booking by the current record's own number and kind, so the `goTo`
                // has to come first.
                behalten.push_back(frueher(debit));
                schreiben(debit, *behalten.back());
            }
            // Missing bookings are appended within the same callback as the corrections. With
            // `anders` empty and bookings missing, this relies on the callback being run with an
            // empty list.
            for (const auto& [k, b] : fehlend) {
                if (!debit.appendBlank()) throw dbf::Error("DEBIT", "a booking handed over can't be added back");
                schreiben(debit, *b);
                behalten.push_back(b);
            }
        });
    std::vector<std::string> zeilen;
    if (!behalten.empty()) zeilen.push_back("Seit der Sicherung übergeben, bleibt als übergeben markiert:");
    for (const UebergebeneBuchung* b : behalten) zeilen.push_back("  " + b->text);
    // Goes by the bookings written back just now: one that the restored set already held as handed
    // over brings no receivable with it.
    for (std::string& z : forderungenBehalten(alles.forderungen, behalten)) zeilen.push_back(std::move(z));
    // Counts the rows that differed but were not written: with 3 in `anders` and 2 in
    // `geschrieben`, the line reports 1 as locked and open again.
    if (geschrieben.size() < anders.size())
        zeilen.push_back(std::to_string(anders.size() - geschrieben.size()) +
                         " seit der Sicherung übergebene Buchungen sind gesperrt und stehen wieder offen: "
                         "bitte vor der nächsten Übergabe prüfen");
    return zeilen;
}

}  // namespace veq
