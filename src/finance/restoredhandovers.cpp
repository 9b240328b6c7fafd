#include "finance/restoredhandovers.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "common/format.h"
#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/lockedchange.h"
#include "data/netfunkt.h"
#include "data/numberintable.h"
#include "dbf/error.h"
#include "dbf/fieldguard.h"
#include "dbf/fileops.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "jobs/jobmaster.h"
#include "os/filetools.h"
#include "print/buchungsnummer.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "xb/picture.h"
#include "xb/text.h"

// The restore's putting back of the bookings and receivables handed over since the set,
// each row whole as it stood: its pass of their guarded fields (its key: dbf/fieldguard.h),
// made here alone.
auto dbf::gate::RestoredBookings::pass() { return FieldWritePass(); }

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

using Felder = std::vector<std::pair<std::string, xb::Value>>;

// Whether the row holds every field as `felder` has it.
bool wie(const dbf::WorkArea& a, const Felder& felder) {
    for (const auto& [name, wert] : felder)
        if (a.hasField(name) && !(a.fieldGet(name) == wert)) return false;
    return true;
}

// The row put back as it stood, its mark, open sum and amount with it.
void schreiben(dbf::WorkArea& a, const Felder& felder) {
    for (const auto& [name, wert] : felder)
        if (a.hasField(name)) a.fieldPut(dbf::gate::RestoredBookings::pass(), name, wert);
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

// Whether `nummer` is the number of a correction of a document of `belege`.
bool berichtigung(const std::string& nummer, const std::set<std::string>& belege) {
    const Buchung b = buchungVon(nummer);
    return b.art == Buchungsart::Berichtigung && belege.count(b.beleg) > 0;
}

// Every booking of DEBIT as it stands, a correction of a document printed again told;
// `gelesen` true where DEBIT was there and read.
std::vector<UebergebeneBuchung> buchungenVorher(const std::vector<Belegeintrag>& belege, bool& gelesen) {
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
    gelesen = true;
    return out;
}

// The rows a table held before the restore, by their document (its number and kind), in
// the table's order.
template <class Zeile>
using Belegzeilen = std::map<Schluessel, std::vector<const Zeile*>>;

// What puts a table's rows of the documents it held before the restore back as they
// stood: a row of the set rewritten as its document's row stood, a row of the set its
// document held no more (or no such) row of taken out, a row the set lacks added.
template <class Zeile>
struct Angleichung {
    std::map<std::uint32_t, const Zeile*> umschreiben;
    std::set<std::uint32_t> entfernen;
    std::vector<const Zeile*> anfuegen;
    bool leer() const { return umschreiben.empty() && entfernen.empty() && anfuegen.empty(); }
};

// Whether the row `stehend` holds every field of `zeile` it has as `zeile` does (the
// set's table may be of an older form).
bool gleich(const Felder& stehend, const Felder& zeile) {
    for (const auto& [name, wert] : zeile)
        for (const auto& [n, w] : stehend)
            if (n == name && !(w == wert)) return false;
    return true;
}

// Whether a document's rows as the table holds them are `zeilen`, in that order.
template <class Zeile>
bool gleich(const std::vector<Felder>& stehend, const std::vector<const Zeile*>& zeilen) {
    if (stehend.size() != zeilen.size()) return false;
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        if (!gleich(stehend[i], zeilen[i]->felder)) return false;
    return true;
}

// The one answer to what the restore changes of the books it brought back: the rows of
// every document the table held before (`vorher`) stand as they stood, whatever the set
// holds of them (a document printed, printed again, handed over, paid or cleared since
// the set is one the customer and the accountant hold as the books did); so do the
// documents `ausgeglichen`, which the table held no row of before and the set holds.
// Rows of a document the books held nothing of before stand as the set has them, and so
// do a document's rows that stand neither as before nor as the set (`satz`, where it was
// read) has them: written after the restore brought them back, as by the accounting
// program while a killed restore waited for its settling. Decided by what stood before,
// the set and the rows of the table as they are, so asked again over a table it has
// done, it finds nothing to do.
template <class Zeile, class Von>
Angleichung<Zeile> angleichung(dbf::WorkArea& a, const Belegzeilen<Zeile>& vorher, const std::set<Schluessel>& ausgeglichen,
                               const std::optional<Belegzeilen<Zeile>>& satz, Von von) {
    struct Stehend {
        std::vector<std::uint32_t> recnos;
        std::vector<Felder> felder;
    };
    std::map<Schluessel, Stehend> stehend;
    for (const auto& [k, zeilen] : vorher) stehend[k];
    a.setOrder(0);
    for (a.goTop(); !a.eof(); a.skip()) {
        if (a.deleted()) continue;
        const Schluessel k = von(a);
        if (!vorher.count(k) && !ausgeglichen.count(k)) continue;
        stehend[k].recnos.push_back(static_cast<std::uint32_t>(a.recno()));
        stehend[k].felder.push_back(felderVon(a));
    }
    static const std::vector<const Zeile*> keine;
    const auto zeilenVon = [](const Belegzeilen<Zeile>& zeilen, const Schluessel& k) -> const std::vector<const Zeile*>& {
        const auto it = zeilen.find(k);
        return it == zeilen.end() ? keine : it->second;
    };
    Angleichung<Zeile> plan;
    for (const auto& [k, jetzt] : stehend) {
        const std::vector<const Zeile*>& wieVorher = zeilenVon(vorher, k);
        if (gleich(jetzt.felder, wieVorher)) continue;
        if (satz && !gleich(jetzt.felder, zeilenVon(*satz, k))) continue;
        for (std::size_t n = 0; n < jetzt.recnos.size(); ++n) {
            if (n >= wieVorher.size()) plan.entfernen.insert(jetzt.recnos[n]);
            else if (!gleich(jetzt.felder[n], wieVorher[n]->felder)) plan.umschreiben.emplace(jetzt.recnos[n], wieVorher[n]);
        }
        for (std::size_t n = jetzt.recnos.size(); n < wieVorher.size(); ++n) plan.anfuegen.push_back(wieVorher[n]);
    }
    return plan;
}

// The plan carried out as one change of the table (the selected area), each row it
// changes locked first; the rows it rewrote or took out (as the set had them, for the
// summary) and added; false in `ganz` where a row was held elsewhere and left.
template <class Zeile>
struct Angeglichen {
    std::vector<std::pair<const Zeile*, Felder>> umgeschrieben;  // with the set's fields
    std::vector<Felder> entfernt;                                // the set's rows taken out
    std::vector<const Zeile*> angefuegt;
    std::size_t gesperrt = 0;
};

template <class Zeile>
Angeglichen<Zeile> angleichen(dbf::WorkArea& a, const Angleichung<Zeile>& plan, const char* tabelle) {
    Angeglichen<Zeile> out;
    if (plan.leer()) return out;
    std::vector<std::uint32_t> recnos;
    for (const auto& [r, z] : plan.umschreiben) recnos.push_back(r);
    recnos.insert(recnos.end(), plan.entfernen.begin(), plan.entfernen.end());
    std::sort(recnos.begin(), recnos.end());
    const auto nochSo = [&](const dbf::WorkArea& row) {
        if (row.deleted()) return false;
        const auto it = plan.umschreiben.find(static_cast<std::uint32_t>(row.recno()));
        return it == plan.umschreiben.end() || !wie(row, it->second->felder);
    };
    const std::vector<std::uint32_t> gehalten =
        changeLockedRecords(a, recnos, nochSo, [&](const std::vector<std::uint32_t>& held) {
            for (std::uint32_t r : held) {
                a.goTo(r);
                const auto it = plan.umschreiben.find(r);
                if (it == plan.umschreiben.end()) {
                    out.entfernt.push_back(felderVon(a));
                    a.deleteRecord();
                } else {
                    out.umgeschrieben.emplace_back(it->second, felderVon(a));
                    schreiben(a, it->second->felder);
                }
            }
            for (const Zeile* z : plan.anfuegen) {
                if (!a.appendBlank()) throw dbf::Error(tabelle, "a row kept can't be added back");
                schreiben(a, z->felder);
                out.angefuegt.push_back(z);
            }
        });
    out.gesperrt = recnos.size() - gehalten.size();
    return out;
}

}  // namespace

namespace {

// The rows of the set's table `name` in `ordner`, each made by `zeile` of the area;
// none where the set holds no such table or it can't be read.
template <class Zeile, class Machen>
std::optional<std::vector<Zeile>> satzZeilen(const std::string& ordner, const char* name, Machen zeile) {
    const std::string pfad = dbf::findFile(ordner + "/" + name + ".DBF");
    if (!dbf::fileExists(pfad)) return std::nullopt;
    try {
        dbf::Workspace satz;
        dbf::WorkArea& a = satz.select(1);
        if (!a.open(pfad, name, dbf::OpenMode::ReadOnly)) return std::nullopt;
        std::vector<Zeile> out;
        for (a.goTop(); !a.eof(); a.skip())
            if (!a.deleted()) out.push_back(zeile(a));
        return out;
    } catch (const dbf::Error&) {
        return std::nullopt;
    }
}

}  // namespace

namespace {

// The tables beside FORD and DEBIT whose rows the restore keeps, each by the field whose
// value names a row's document, and how the summary names one.
struct Behalten {
    std::string_view name, ordner;  // the catalogue's entry ("BESTEL#": each year's order lines)
    const char* feld;
    const char* was;                // "Barverkauf" (and the key: "Barverkauf 2")
    // The master that numbers the documents by the same field, where a kept row's
    // document may be one the set's master lacks (a job made since the set, which the
    // restored job master no longer holds), and how the summary names such a document.
    // With `wieder`, a record it lacks after the restore that it held before is taken up
    // again (the job master, in the job entry's work area with its indexes), named so.
    const char* stamm = nullptr;
    const char* stammOrdner = nullptr;
    const char* fehlt = nullptr;   // "Auftrag %s ist nicht in der Sicherung: …"
    const char* wieder = nullptr;  // "Auftrag %s wieder im Auftragsstamm …"
};
constexpr Behalten kBehalten[] = {
    {"BVUMSATZ", "veqpfad", "BVNR", "Barverkauf"},
    {"TEILZAHL", "veqpfad", "VORGANG", "Teilzahlungen von Auftrag", "VORDAT", "stpfad",
     "Auftrag %s ist nicht in der Sicherung: seine Teilzahlungen bleiben, der Auftragsstamm (VORDAT.DBF) führt ihn "
     "nicht mehr",
     "Auftrag %s ist nicht in der Sicherung: wieder im Auftragsstamm (VORDAT.DBF), wie er vor der Rücksicherung "
     "stand, mit seinen Teilzahlungen"},
    {"BESTELL", "stpfad", "BESTNR", "Bestellung"},
    {"BESTELLS", "stpfad", "BESTNR", "Bestellung"},
    {"BESTELL", "veqpfad", "BESTNR", "Bestellpositionen der Bestellung"},
    {"BESTEL#", "veqpfad", "BESTNR", "Bestellpositionen der Bestellung"},
};

// Of a table by its file name ("BESTEL26") or by the catalogue's entry ("BESTEL#").
const Behalten* behalten(std::string_view name, std::string_view ordner) {
    const TableDef* def = findTable(name, ordner);
    const std::string eintrag = def ? std::string(def->name) : xb::upper(xb::alltrim(name));
    for (const Behalten& b : kBehalten)
        if (b.name == eintrag && b.ordner == ordner) return &b;
    return nullptr;
}

// The document a kept row is of: its key field's value, a number as its digits, a text
// trimmed and in upper case.
Schluessel zeilenschluessel(const Behalten& b, const Felder& felder) {
    for (const auto& [name, wert] : felder)
        if (name == b.feld)
            return {wert.isText() ? xb::upper(xb::alltrim(wert.text())) : xb::alltrim(xb::str(wert.number(), 20, 0)), ""};
    return {};
}

std::string zeilenText(const Behalten& b, const Schluessel& k) {
    return std::string(b.was) + (k.first.empty() ? " ohne Nummer" : " " + k.first);
}

// The live table's path, as its writers name it.
std::string livePfad(const std::string& name, const std::string& ordner) {
    return dbf::findFile(os::native(netpath(name, folderOf(ordner)) + ".DBF"));
}

// The rows of the table at `pfad`, read whole; none where it can't be read.
std::optional<std::vector<Tabellenzeile>> zeilenIn(const std::string& pfad, const std::string& name) {
    if (!dbf::fileExists(pfad)) return std::nullopt;
    try {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(pfad, name, dbf::OpenMode::ReadOnly)) return std::nullopt;
        std::vector<Tabellenzeile> out;
        for (a.goTop(); !a.eof(); a.skip())
            if (!a.deleted()) out.push_back({felderVon(a)});
        return out;
    } catch (const dbf::Error&) {
        return std::nullopt;
    }
}

// The number of the document a kept row's key names.
double belegnummer(const Schluessel& k) { return wholeNumberIn(k.first); }

// The master's records of the documents of `zeilen` (by the key field of `b`), as they
// stand: none where `b` names no master or it can't be read.
std::vector<Tabellenzeile> stammZeilenVon(const Behalten& b, const std::vector<Tabellenzeile>& zeilen) {
    if (!b.stamm || zeilen.empty()) return {};
    std::set<double> belege;
    for (const Tabellenzeile& z : zeilen) belege.insert(belegnummer(zeilenschluessel(b, z.felder)));
    std::vector<Tabellenzeile> out;
    for (Tabellenzeile& z : zeilenIn(livePfad(b.stamm, b.stammOrdner), b.stamm).value_or(std::vector<Tabellenzeile>{}))
        if (belege.count(belegnummer(zeilenschluessel(b, z.felder)))) out.push_back(std::move(z));
    return out;
}

// The customer a job's record names, as a number; 0 where it names none.
double kundeVon(const Tabellenzeile& auftrag) { return wholeNumberIn(wertVon(auftrag.felder, "PERSNR")); }

// The customer master's records of the customers of `auftraege`, as they stand.
std::vector<Tabellenzeile> kundenZeilenVon(const std::vector<Tabellenzeile>& auftraege) {
    std::set<double> kunden;
    for (const Tabellenzeile& a : auftraege)
        if (kundeVon(a) > 0) kunden.insert(kundeVon(a));
    if (kunden.empty()) return {};
    std::vector<Tabellenzeile> out;
    for (Tabellenzeile& z : zeilenIn(livePfad("PERSDAT", "stpfad"), "PERSDAT").value_or(std::vector<Tabellenzeile>{}))
        if (kunden.count(kundeVon(z))) out.push_back(std::move(z));
    return out;
}

BehalteneTabelle tabelleVorher(const Satztabelle& t, const std::string& satzOrdner) {
    BehalteneTabelle out{t.name, t.ordner, false, false, {}, std::nullopt, {}, {}};
    const std::string pfad = livePfad(t.name, t.ordner);
    out.da = dbf::fileExists(pfad);
    if (auto zeilen = zeilenIn(pfad, t.name)) {
        out.gelesen = true;
        out.zeilen = std::move(*zeilen);
    }
    out.satz = zeilenIn(dbf::findFile(satzOrdner + "/" + t.satzName + ".DBF"), t.name);
    out.stammZeilen = stammZeilenVon(*behalten(t.name, t.ordner), out.zeilen);
    out.kundenZeilen = kundenZeilenVon(out.stammZeilen);
    return out;
}

}  // namespace

bool zeilenBehalten(std::string_view name, std::string_view ordner) {
    const std::string n = xb::upper(name);
    if ((n == "FORD" || n == "DEBIT") && ordner == "faktpfad") return true;
    return behalten(name, ordner) != nullptr;
}

UebergabenVorher uebergebeneBuchungen(const std::vector<Belegeintrag>& belege, const std::string& satzOrdner,
                                      const std::vector<Satztabelle>& satz) {
    UebergabenVorher vorher;
    for (const Satztabelle& t : satz)
        if (behalten(t.name, t.ordner)) vorher.tabellen.push_back(tabelleVorher(t, satzOrdner));
    vorher.buchungen = buchungenVorher(belege, vorher.buchungenGelesen);
    vorher.satzBuchungen = satzZeilen<UebergebeneBuchung>(satzOrdner, "DEBIT", [](const dbf::WorkArea& d) {
        return UebergebeneBuchung{feld(d, "RNR"), feld(d, "ART"), felderVon(d), {}, false};
    });
    vorher.satzForderungen = satzZeilen<Forderungsstand>(
        satzOrdner, "FORD", [](const dbf::WorkArea& f) { return Forderungsstand{feld(f, "RNR"), felderVon(f)}; });
    const KeepSelected keep;
    OpenedTables tables;
    if (!os::isFile(g<Folders>().faktpfad + "FORD.DBF") || !ausgewaehlt(tables, area::FORD, &fordDa)) return vorher;
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    const int order = ford.order();
    ford.setOrder(0);
    for (ford.goTop(); !ford.eof(); ford.skip())
        if (!ford.deleted()) vorher.forderungen.push_back({feld(ford, "RNR"), felderVon(ford)});
    ford.setOrder(order);
    vorher.forderungenGelesen = true;
    return vorher;
}

namespace {

template <class Zeile, class Von>
Belegzeilen<Zeile> nachBeleg(const std::vector<Zeile>& zeilen, Von von) {
    Belegzeilen<Zeile> out;
    for (const Zeile& z : zeilen) out[von(z)].push_back(&z);
    return out;
}

std::string nummerIn(const Felder& felder) { return wertVon(felder, "RNR"); }

std::string betragText(const dbf::WorkArea& a, const char* name) {
    return xb::alltrim(xb::transform(xb::Value(fieldNumber(a, name), 2), "@E 9,999,999,999.99"));
}

// Where `tabelle` could not be read before the restore, what it was kept for can't be
// kept: the rows of the area `nr` (opened by `oeffnen`) that `offen` takes as open are
// named after `kopf`, as they stand now (the set's), each by `text`, so that the office
// matches them with the accountant before the next hand-over, statement or dunning.
template <class Offen, class Text>
std::vector<std::string> offenWieImSatz(int nr, bool (*oeffnen)(), const char* datei, const std::vector<std::string>& kopf,
                                        Offen offen, Text text) {
    if (!os::isFile(g<Folders>().faktpfad + datei)) return {};
    const KeepSelected keep;
    OpenedTables tables;
    if (!ausgewaehlt(tables, nr, oeffnen)) return {};
    dbf::WorkArea& a = dbf::workspace().area(nr);
    std::vector<std::string> zeilen;
    a.setOrder(0);
    for (a.goTop(); !a.eof(); a.skip())
        if (!a.deleted() && offen(a)) zeilen.push_back("  " + text(a));
    if (!zeilen.empty()) zeilen.insert(zeilen.begin(), kopf.begin(), kopf.end());
    return zeilen;
}

// The set's receivables left open, where FORD could not be read before the restore.
std::vector<std::string> forderungenOhneVorher() {
    return offenWieImSatz(
        area::FORD, &fordDa, "FORD.DBF",
        {"Die Forderungsdatei FORD.DBF war vor der Rücksicherung nicht vorhanden oder nicht lesbar: ihre",
         "Forderungen stehen wie in der Sicherung. Offen stehen dort die folgenden; was seither bezahlt oder",
         "ausgeglichen wurde, bitte erneut buchen, bevor Kontoauszug oder Mahnung es wieder verlangen:"},
        [](const dbf::WorkArea& f) { return fieldNumber(f, "OPSUMME") > 0; },
        [](const dbf::WorkArea& f) { return "Forderung " + feld(f, "RNR") + " offen " + betragText(f, "OPSUMME"); });
}

// The set's bookings not handed over, where DEBIT could not be read before the restore.
std::vector<std::string> buchungenOhneVorher() {
    return offenWieImSatz(
        area::DEBIT, &debitDa, "DEBIT.dbf",
        {"Die Buchungsdatei DEBIT.DBF war vor der Rücksicherung nicht vorhanden oder nicht lesbar: ihre",
         "Buchungen stehen wie in der Sicherung. Dort nicht übergeben sind die folgenden; was davon seither",
         "übergeben wurde, weiß nur die Buchhaltung - vor der nächsten Übergabe mit ihr abgleichen:"},
        [](const dbf::WorkArea& d) { return feld(d, "ERL") != "J"; },
        [](const dbf::WorkArea& d) { return "Buchung " + feld(d, "RNR") + " " + betragText(d, "UMSATZ"); });
}

// FORD's rows of every document the books held before the restore as they stood: its
// receivables, with what was paid and cleared since the set, and none where FORD held
// none while DEBIT held the document's booking (the accounting program cleared it). A
// FORD that could not be read before is left as the set has it. As one change of FORD;
// the summary's lines naming them.
std::vector<std::string> forderungenBehalten(const UebergabenVorher& alles, bool& ganz) {
    if (!alles.forderungenGelesen) return forderungenOhneVorher();
    const auto von = [](const Forderungsstand& f) { return forderungsschluessel(f); };
    const Belegzeilen<Forderungsstand> vorher = nachBeleg(alles.forderungen, von);
    std::set<Schluessel> ausgeglichen;
    for (const UebergebeneBuchung& b : alles.buchungen)
        if (const Schluessel k = schluessel(b.nummer, b.art); !vorher.count(k)) ausgeglichen.insert(k);
    if (vorher.empty() && ausgeglichen.empty()) return {};
    const KeepSelected keep;
    OpenedTables tables;
    if (!ausgewaehlt(tables, area::FORD, &fordDa)) {
        ganz = false;
        return {"Die Forderungsdatei FORD.DBF ist nicht zu öffnen: die Forderungen, wie sie vor der",
                "Rücksicherung standen, sind noch nicht wiederhergestellt; " + kNachholen};
    }
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    const Angeglichen<Forderungsstand> getan = angleichen(
        ford,
        angleichung(ford, vorher, ausgeglichen,
                    alles.satzForderungen ? std::optional(nachBeleg(*alles.satzForderungen, von)) : std::nullopt,
                    [](const dbf::WorkArea& f) { return forderungsschluessel(f); }),
        "FORD");
    std::vector<std::string> zeilen;
    for (const auto& [f, satz] : getan.umgeschrieben) zeilen.push_back("  Forderung " + f->nummer + " wie vor der Rücksicherung");
    for (const Forderungsstand* f : getan.angefuegt) zeilen.push_back("  Forderung " + f->nummer + " wie vor der Rücksicherung");
    for (const Felder& satz : getan.entfernt)
        zeilen.push_back("  Forderung " + nummerIn(satz) + " seit der Sicherung ausgeglichen, bleibt ausgeglichen");
    if (getan.gesperrt) {
        ganz = false;
        zeilen.push_back(std::to_string(getan.gesperrt) +
                         " Forderungen sind gesperrt und stehen wie in der Sicherung: " + kNachholen);
    }
    return zeilen;
}

// Why a booking of DEBIT stands as it stood before the restore, for the summary.
enum class Grund { Uebergeben, ErneutGedruckt, Gedruckt, Geaendert };

Grund grundVon(const UebergebeneBuchung& b, const Felder* satz) {
    if (uebergebenWie(b) && (!satz || wertVon(*satz, "ERL") != "J")) return Grund::Uebergeben;
    if (b.berichtigung) return Grund::ErneutGedruckt;
    if (!satz) return Grund::Gedruckt;
    for (const auto& [name, wert] : *satz)
        if (name == "UMSATZ")
            for (const auto& [n, w] : b.felder)
                if (n == name && !(w == wert)) return Grund::ErneutGedruckt;
    return Grund::Geaendert;
}

// DEBIT's rows of every document it held before the restore as they stood: a booking
// handed over keeps its mark, a document printed or printed again since keeps its
// booking and its corrections. As one change; the summary's lines naming them.
std::vector<std::string> buchungenBehalten(const UebergabenVorher& alles, bool& ganz) {
    if (!alles.buchungenGelesen) return buchungenOhneVorher();
    const std::vector<UebergebeneBuchung>& vorher = alles.buchungen;
    if (vorher.empty() || !buchungsdateiDa()) return {};
    const KeepSelected keep;
    OpenedTables tables;
    if (!debitAusgewaehlt(tables)) {
        ganz = false;
        return {"Die Buchungsdatei DEBIT.DBF ist nicht zu öffnen: seit der Sicherung gedruckte und übergebene",
                "Buchungen sind noch nicht wiederhergestellt; " + kNachholen};
    }
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    const auto von = [](const UebergebeneBuchung& b) { return schluessel(b.nummer, b.art); };
    const Angeglichen<UebergebeneBuchung> getan = angleichen(
        debit,
        angleichung(debit, nachBeleg(vorher, von), {},
                    alles.satzBuchungen ? std::optional(nachBeleg(*alles.satzBuchungen, von)) : std::nullopt,
                    [](const dbf::WorkArea& d) { return schluessel(d); }),
        "DEBIT");
    std::vector<std::pair<Grund, const UebergebeneBuchung*>> behalten;
    for (const auto& [b, satz] : getan.umgeschrieben) behalten.emplace_back(grundVon(*b, &satz), b);
    for (const UebergebeneBuchung* b : getan.angefuegt) behalten.emplace_back(grundVon(*b, nullptr), b);
    std::vector<std::string> zeilen;
    const auto nennen = [&](const std::string& kopf, Grund grund) {
        bool genannt = false;
        for (const auto& [g, b] : behalten) {
            if (g != grund) continue;
            if (!genannt) zeilen.push_back(kopf);
            genannt = true;
            zeilen.push_back("  " + b->text);
        }
    };
    nennen("Seit der Sicherung übergeben, bleibt als übergeben markiert:", Grund::Uebergeben);
    nennen("Seit der Sicherung erneut gedruckt, bleibt gebucht:", Grund::ErneutGedruckt);
    nennen("Seit der Sicherung gedruckt, bleibt gebucht:", Grund::Gedruckt);
    nennen("Seit der Sicherung geändert, bleibt wie vor der Rücksicherung:", Grund::Geaendert);
    if (!getan.entfernt.empty()) zeilen.push_back("Seit der Sicherung nicht mehr gebucht, bleibt entfernt:");
    for (const Felder& satz : getan.entfernt) zeilen.push_back("  Buchung " + nummerIn(satz));
    if (getan.gesperrt) {
        ganz = false;
        zeilen.push_back(std::to_string(getan.gesperrt) +
                         " Buchungen sind gesperrt und stehen wie in der Sicherung: " + kNachholen);
    }
    return zeilen;
}

}  // namespace

namespace {

// "Auftrag 10001 …": `muster` with the document's number in the place of its "%s".
std::string belegZeile(const char* muster, const std::string& k) {
    std::string text = muster;
    text.replace(text.find("%s"), 2, k);
    return "  " + text;
}

// The documents of the kept rows `schluessel` that the master of `b` holds no record of
// after the restore, each named as `b` says; the master named where it can't be read.
std::vector<std::string> ohneStamm(const Behalten& b, const std::vector<std::string>& schluessel) {
    if (!b.stamm || schluessel.empty()) return {};
    NumberSet imStamm;
    const std::string datei = std::string(b.stamm) + ".DBF";
    bool gelesen = false;
    try {
        gelesen = eachCarriedNumber(livePfad(b.stamm, b.stammOrdner), b.feld,
                                    [&imStamm](double n) { imStamm.insert(n); }, 0);
    } catch (const dbf::Error&) {
    }
    if (!gelesen)
        return {"  " + datei + " ist nicht zu lesen: ob es die Dokumente der behaltenen Sätze führt, bitte prüfen"};
    std::vector<std::string> zeilen;
    for (const std::string& k : schluessel)
        if (!k.empty() && !imStamm.count(wholeNumberIn(k))) zeilen.push_back(belegZeile(b.fehlt, k));
    return zeilen;
}

// The numbers the live master at `pfad` holds in `feld`; none where it can't be read.
std::optional<NumberSet> nummernIn(const std::string& pfad, const char* feld) {
    NumberSet out;
    try {
        if (eachCarriedNumber(pfad, feld, [&out](double n) { out.insert(n); }, 0)) return out;
    } catch (const dbf::Error&) {
    }
    return std::nullopt;
}

// The customers of the jobs `auftraege` taken up again that the restored customer master
// lacks, put back as they stood before the restore (`kunden`), each under its number,
// which the customer master itself is asked for first, as one change of it: the job's
// final invoice goes to its customer. The summary's lines naming them.
using Auftragssatz = std::pair<const Tabellenzeile*, double>;  // a job's record and its number

std::vector<std::string> kundenWieder(const std::vector<Auftragssatz>& auftraege,
                                      const std::vector<Tabellenzeile>& kunden, bool& ganz) {
    const std::optional<NumberSet> imStamm = nummernIn(livePfad("PERSDAT", "stpfad"), "PERSNR");
    if (!imStamm) return {};
    std::vector<Auftragssatz> fehlend;  // each customer's record with a job of his
    for (const auto& [a, nummer] : auftraege)
        for (const Tabellenzeile& k : kunden)
            if (kundeVon(k) == kundeVon(*a) && !imStamm->count(kundeVon(k)) &&
                std::none_of(fehlend.begin(), fehlend.end(), [&k](const Auftragssatz& f) { return f.first == &k; }))
                fehlend.emplace_back(&k, nummer);
    if (fehlend.empty()) return {};
    const TableDef* def = findTable("PERSDAT", "stpfad");
    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& customers = dbf::workspace().area(area::PERSDAT);
    if (!customers.used()) {
        tables.add(area::PERSDAT);
        const std::vector<std::string> indexes = openIndexFiles(*def, "PERSDAT");
        const int n = static_cast<int>(indexes.size());
        if (!netopen("PERSDAT", "S", n, g<Network>().netdf, g<Folders>().stpfad, indexes)) {
            ganz = false;
            return {"Die Kundendatei PERSDAT ist nicht zu öffnen: Kunden wieder aufgenommener Aufträge sind",
                    "noch nicht wieder im Kundenstamm; " + kNachholen};
        }
    }
    dbf::workspace().select(area::PERSDAT);
    std::vector<std::string> zeilen;
    {
        const dbf::TableChange change(customers);
        for (const auto& [k, auftrag] : fehlend) {
            if (numberOnFile(customers, "PERSNR", kundeVon(*k)) != NumberOnFile::Free) continue;
            const std::string kunde = wholeNumberRounded(kundeVon(*k));
            if (!customers.appendBlank()) {
                ganz = false;
                zeilen.push_back("  Kunde " + kunde + " ist noch nicht wieder im Kundenstamm (PERSDAT.DBF gesperrt); " +
                                 kNachholen);
                break;
            }
            schreiben(customers, k->felder);
            zeilen.push_back("  Kunde " + kunde + " von Auftrag " + wholeNumberRounded(auftrag) +
                             " ist nicht in der Sicherung: wieder im Kundenstamm (PERSDAT.DBF), wie er vor der "
                             "Rücksicherung stand");
        }
    }
    customers.unlock();
    return zeilen;
}

// The jobs whose payments on account the restore keeps and that the restored job master
// lacks, taken up again: each job's record as it stood before the restore appended
// under its number, which the job master itself is asked for first (a record the index
// misses counts), all as one change of the job master. The summary's lines naming them;
// `ganz` false where the job master can't be opened.
std::vector<std::string> auftraegeWieder(const Behalten& b, const BehalteneTabelle& t, bool& ganz) {
    if (!b.wieder || t.stammZeilen.empty()) return {};
    const std::optional<NumberSet> imStamm = nummernIn(livePfad(b.stamm, b.stammOrdner), b.feld);
    if (!imStamm) return {};
    std::vector<Auftragssatz> fehlend;
    for (const Tabellenzeile& z : t.stammZeilen)
        if (const double nummer = belegnummer(zeilenschluessel(b, z.felder)); !imStamm->count(nummer))
            fehlend.emplace_back(&z, nummer);
    if (fehlend.empty()) return {};
    std::vector<std::string> kunden = kundenWieder(fehlend, t.kundenZeilen, ganz);
    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
    if (!jobs.used()) {
        tables.add(area::VORDAT);
        if (!jobMasterOpen()) {
            ganz = false;
            return {"Die Auftragsdatei VORDAT ist nicht zu öffnen: Aufträge mit behaltenen Teilzahlungen sind",
                    "noch nicht wieder im Auftragsstamm; " + kNachholen};
        }
    }
    dbf::workspace().select(area::VORDAT);
    std::vector<std::string> zeilen;
    {
        const dbf::TableChange change(jobs);
        for (const auto& [z, nummer] : fehlend) {
            const Schluessel k = zeilenschluessel(b, z->felder);
            if (numberOnFile(jobs, b.feld, nummer) != NumberOnFile::Free) continue;
            if (!jobs.appendBlank()) {
                ganz = false;
                zeilen.push_back("  Auftrag " + k.first +
                                 " ist noch nicht wieder im Auftragsstamm (VORDAT.DBF gesperrt); " + kNachholen);
                break;
            }
            schreiben(jobs, z->felder);
            zeilen.push_back(belegZeile(b.wieder, k.first));
        }
    }
    jobs.unlock();
    zeilen.insert(zeilen.end(), kunden.begin(), kunden.end());
    return zeilen;
}

// A kept table's rows of every key it held before the restore as they stood, as one
// change of it; the summary's lines naming them. A table that was there and could not be
// read before is named: what was entered in it since the set is not in the set's rows.
std::vector<std::string> tabelleBehalten(const BehalteneTabelle& t, bool& ganz) {
    const Behalten* b = behalten(t.name, t.ordner);
    const std::string datei = xb::upper(t.name) + ".DBF";
    if (!b) return {};
    if (!t.gelesen)
        return t.da ? std::vector<std::string>{datei + " war vor der Rücksicherung nicht lesbar: sie steht wie in der",
                                               "Sicherung, was seither darin erfasst wurde, fehlt"}
                    : std::vector<std::string>{};
    const TableDef* def = findTable(t.name, t.ordner);
    const std::string ordner = folderOf(t.ordner);
    if (!def || !os::isFile(netpath(t.name, ordner) + ".DBF")) return {};
    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& a = tables.add(area::FREE);
    const std::vector<std::string> indexes = openIndexFiles(*def, t.name);
    if (!netopen(t.name, "S", static_cast<int>(indexes.size()), g<Network>().netdf, ordner, indexes) || !a.used()) {
        ganz = false;
        return {datei + " ist nicht zu öffnen: ihre Sätze, wie sie vor der Rücksicherung standen, sind noch",
                "nicht wiederhergestellt; " + kNachholen};
    }
    const auto von = [b](const Tabellenzeile& z) { return zeilenschluessel(*b, z.felder); };
    const Angeglichen<Tabellenzeile> getan = angleichen(
        a,
        angleichung(a, nachBeleg(t.zeilen, von), {}, t.satz ? std::optional(nachBeleg(*t.satz, von)) : std::nullopt,
                    [b](const dbf::WorkArea& row) { return zeilenschluessel(*b, felderVon(row)); }),
        datei.c_str());
    // Each document once, in the order of its first row changed.
    std::vector<std::string> behaltene, entfernte;
    const auto nennen = [](std::vector<std::string>& in, const std::string& text) {
        if (std::find(in.begin(), in.end(), text) == in.end()) in.push_back(text);
    };
    std::vector<std::string> schluessel;
    for (const auto& [z, satz] : getan.umgeschrieben) {
        nennen(behaltene, "  " + zeilenText(*b, von(*z)));
        nennen(schluessel, von(*z).first);
    }
    for (const Tabellenzeile* z : getan.angefuegt) {
        nennen(behaltene, "  " + zeilenText(*b, von(*z)));
        nennen(schluessel, von(*z).first);
    }
    for (const Felder& satz : getan.entfernt) nennen(entfernte, "  " + zeilenText(*b, zeilenschluessel(*b, satz)));
    std::vector<std::string> zeilen;
    if (!behaltene.empty()) zeilen.push_back("Seit der Sicherung erfasst oder geändert, bleibt wie vor der Rücksicherung (" + datei + "):");
    zeilen.insert(zeilen.end(), behaltene.begin(), behaltene.end());
    // The jobs taken up again first: the master then names only what it still lacks.
    for (std::string& z : auftraegeWieder(*b, t, ganz)) zeilen.push_back(std::move(z));
    for (std::string& z : ohneStamm(*b, schluessel)) zeilen.push_back(std::move(z));
    if (!entfernte.empty()) zeilen.push_back("Seit der Sicherung entfernt, bleibt entfernt (" + datei + "):");
    zeilen.insert(zeilen.end(), entfernte.begin(), entfernte.end());
    if (getan.gesperrt) {
        ganz = false;
        zeilen.push_back(std::to_string(getan.gesperrt) + " Sätze von " + datei +
                         " sind gesperrt und stehen wie in der Sicherung: " + kNachholen);
    }
    return zeilen;
}

}  // namespace

UebergabenBehalten uebergabenBehalten(const UebergabenVorher& alles) {
    UebergabenBehalten out;
    out.zeilen = buchungenBehalten(alles, out.ganz);
    for (std::string& z : forderungenBehalten(alles, out.ganz)) out.zeilen.push_back(std::move(z));
    for (const BehalteneTabelle& t : alles.tabellen)
        for (std::string& z : tabelleBehalten(t, out.ganz)) out.zeilen.push_back(std::move(z));
    return out;
}

}  // namespace veq
