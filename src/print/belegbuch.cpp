#include "print/belegbuch.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <tuple>

#include "common/format.h"
#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/recordscan.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "print/belegausdruck.h"
#include "print/belegnummer.h"
#include "print/sofortnummer.h"
#include "print/sorech3.h"
#include "print/teilzahl.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string schluessel(std::string_view nummer) { return xb::upper(xb::alltrim(nummer)); }

// The job a record names; -1 where the table keeps none (a booking table of an
// earlier version).
double auftragsnummer(const dbf::WorkArea& a) {
    return a.hasField("VORGANG") ? xb::val(xb::alltrim(fieldText(a, "VORGANG"))).value : -1;
}

std::string kundennummer(const dbf::WorkArea& a) { return xb::alltrim(fieldText(a, "PERSNR")); }

// The area's order and record put back at scope end.
class Stelle {
public:
    explicit Stelle(dbf::WorkArea& a) : a_(a), order_(a.order()), recno_(static_cast<std::uint32_t>(a.recno())) {}
    ~Stelle() {
        if (!a_.used()) return;
        a_.setOrder(order_);
        a_.goTo(recno_);
    }
    Stelle(const Stelle&) = delete;
    Stelle& operator=(const Stelle&) = delete;

private:
    dbf::WorkArea& a_;
    int order_;
    std::uint32_t recno_;
};

// The tables the ledger reads, each opened shared for the question where its file is
// there and it is not open, and closed again at scope end.
class Lesetabellen {
public:
    explicit Lesetabellen(bool auftraege = true) {
        dbf::Workspace& ws = dbf::workspace();
        if (!ws.area(area::FORD).used() && os::isFile(g<Folders>().faktpfad + "FORD.DBF")) {
            tables_.add(area::FORD);
            fordDa();
        }
        if (!ws.area(area::DEBIT).used() && buchungsdateiDa()) {
            tables_.add(area::DEBIT);
            debitDa();
        }
        if (auftraege && !ws.area(area::VORDAT).used() && os::isFile(g<Folders>().stpfad + "VORDAT.DBF")) {
            tables_.add(area::VORDAT);
            netopen("VORDAT", "S", 0, g<Network>().netdf, g<Folders>().stpfad);
        }
    }
    Lesetabellen(const Lesetabellen&) = delete;
    Lesetabellen& operator=(const Lesetabellen&) = delete;

private:
    KeepSelected keep_;
    LockGivesUp givesUp_;
    OpenedTables tables_;
};

Belegtraeger forderung(const dbf::WorkArea& ford) {
    return {"FORD", xb::alltrim(fieldText(ford, "TRNR")), auftragsnummer(ford), kundennummer(ford), {},
            Belegstand::Gebucht, false};
}

// A booking of an immediate invoice names its customer by his first address line too
// (BTEXT, as the hand-over writes it), as his kept number does before it is booked: kept
// as stored, its width with it (the line cut there).
Belegtraeger buchung(const dbf::WorkArea& debit) {
    const std::string erl = xb::alltrim(fieldText(debit, "ERL"));
    const std::string art = xb::alltrim(fieldText(debit, "ART"));
    const std::string name = art == "SR" && debit.hasField("BTEXT") ? fieldText(debit, "BTEXT") : "";
    return {"DEBIT", art, auftragsnummer(debit), kundennummer(debit), name, Belegstand::Gebucht, erl == "J"};
}

// The rows of `a` whose field `feld` holds `nummer`, each given to `nimm`: sought under
// `order`, the area's order by that field; read through where the area was opened
// without it (a caller that needs only its first index).
void gesucht(dbf::WorkArea& a, int order, const char* feld, const std::string& nummer,
             const std::function<void(const dbf::WorkArea&)>& nimm) {
    if (!a.used() || !a.hasField(feld)) return;
    const Stelle stelle(a);
    if (a.orderCount() < order) {
        a.setOrder(0);
        for (a.goTop(); !a.eof(); a.skip())
            if (schluessel(fieldText(a, feld)) == nummer) nimm(a);
        return;
    }
    a.setOrder(order);
    std::string key = nummer;
    for (const auto& f : a.structure())
        if (xb::eq(f.name, feld)) key = xb::padr(nummer, f.len);
    for (a.seek(xb::Value(key), true); !a.eof() && schluessel(fieldText(a, feld)) == nummer; a.skip()) nimm(a);
}

// Whether the stored bytes of a field (blank-padded) may hold `nummer` (upper case): its
// characters of plain ASCII compared as they are, case aside; any other compared after
// the conversion.
bool vielleicht(std::string_view roh, const std::string& nummer) {
    const std::size_t von = roh.find_first_not_of(' ');
    if (von == std::string_view::npos) return false;
    roh = roh.substr(von, roh.find_last_not_of(' ') - von + 1);
    if (roh.size() != nummer.size()) return std::any_of(nummer.begin(), nummer.end(), [](char c) { return c & 0x80; });
    for (std::size_t i = 0; i < roh.size(); ++i)
        if ((roh[i] & 0x80) == 0 && std::toupper(static_cast<unsigned char>(roh[i])) != static_cast<unsigned char>(nummer[i]))
            return false;
    return true;
}

// The jobs whose invoice or credit-note field holds a number `gefragt` asks for (only
// `nummer`, where given): one pass over the table's records where they lie, reading the
// two fields as stored. The file as it is now: the area's pending write first, the
// records another workstation appended counted (goTop). A job that may carry a number is
// then taken as the area shows it: its record read there, its filter and the hiding of
// deleted records deciding whether it counts.
void auftraegeLesen(const std::function<bool(const std::string&)>& gefragt,
                    const std::function<void(const std::string&, Belegtraeger)>& nimm, const std::string& nummer = {}) {
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    if (!vordat.used()) return;
    const Stelle stelle(vordat);
    vordat.setOrder(0);
    vordat.goTop();
    dbf::Table& table = vordat.table();
    const int rnr = table.fieldIndex("RNR"), gnr = table.fieldIndex("GNR");
    std::string n;
    dbf::RecordScan scan(table);
    for (const char* rec; (rec = scan.next());)
        for (const auto& [pos, art] : {std::pair{rnr, "AR"}, std::pair{gnr, "GR"}}) {
            if (pos < 0) continue;
            const dbf::FieldView wert(table, rec, pos);
            if (nummer.empty() ? wert.blank() : !vielleicht(wert.raw(), nummer)) continue;
            if (vordat.recno() != scan.recno()) vordat.goTo(scan.recno());
            if (!vordat.visible()) break;
            vordat.fieldView(pos + 1).text(n);
            n = schluessel(n);
            if (n.empty() || !gefragt(n)) continue;
            nimm(n, {"VORDAT", art, vordat.fieldGet("VORGANG").number(), kundennummer(vordat), {},
                     Belegstand::Gezogen, false});
        }
}

Belegtraeger ausdruck(const Belegausdruckfund& f) {
    return {f.datei, f.gutschrift ? "G" : "R", 0, {}, {}, Belegstand::Gedruckt, false};
}

Belegtraeger sofortnummer(const SofortrechnungBehalten& s) {
    return {kSofortnummernName, "SR", 0, s.kunde, s.kundenname, Belegstand::Behalten, false};
}

// Whether the kind of a printout ("R", "G") is that of `art`.
bool ausdruckDerArt(const std::string& ausdruckArt, const std::string& art) {
    return (ausdruckArt == "G") == istGutschrift(art);
}

// Whether a carrier that names its document (not a printout) is the asked document itself.
// A store that keeps no job (a booking table of the older layout), or an immediate
// invoice's booking that keeps no customer (written while he was not on file), can't
// show the document is the asker's: it is another's, so that a reprint never rewrites a
// booking that may be someone else's invoice.
bool eigenerBeleg(const Belegtraeger& t, const Belegfrage& f) {
    if (t.art != xb::alltrim(f.art)) return false;
    if (t.art != "SR") return t.auftrag >= 0 && t.auftrag == f.auftrag;
    if (t.kunde.empty() || !sameWholeNumber(t.kunde, f.kunde)) return false;
    const std::string kept = xb::upper(xb::alltrim(t.kundenname));
    std::string asked = xb::upper(xb::alltrim(f.kundenname));
    // A booking keeps the name in fewer places than the address line has: compared as far
    // as it keeps it.
    if (t.quelle == "DEBIT") asked = xb::alltrim(asked.substr(0, t.kundenname.size()));
    return kept.empty() || kept == asked;
}

}  // namespace

std::vector<Belegtraeger> belegtraeger(std::string_view nummerText) {
    const std::string nummer = schluessel(nummerText);
    std::vector<Belegtraeger> out;
    if (nummer.empty()) return out;
    const Lesetabellen tabellen;
    dbf::Workspace& ws = dbf::workspace();
    gesucht(ws.area(area::FORD), 6, "RNR", nummer, [&](const dbf::WorkArea& a) { out.push_back(forderung(a)); });
    gesucht(ws.area(area::DEBIT), 1, "RNR", nummer, [&](const dbf::WorkArea& a) { out.push_back(buchung(a)); });
    if (const std::string job = teilrechnungsauftrag(nummer); !job.empty())
        out.push_back({"TEILZAHL", "TR", xb::val(job).value, {}, {}, Belegstand::Vorgemerkt, false});
    if (const std::optional<SofortrechnungBehalten> s = sofortrechnungBehalten(nummer)) out.push_back(sofortnummer(*s));
    auftraegeLesen([&](const std::string& n) { return n == nummer; },
                   [&](const std::string&, Belegtraeger t) { out.push_back(std::move(t)); }, nummer);
    for (const Belegausdruckfund& f : belegausdrucke(nummer, belegDateitext())) out.push_back(ausdruck(f));
    return out;
}

Belegbesitz belegbesitz(std::string_view nummer, const Belegfrage& frage) {
    Belegbesitz b;
    b.traeger = belegtraeger(nummer);
    for (const Belegtraeger& t : b.traeger) {
        if (t.stand == Belegstand::Gedruckt) continue;
        if (eigenerBeleg(t, frage)) b.eigen = true;
        else if (!b.fremd) b.fremd = t;
    }
    // A printout of the other kind is another document's; one of this kind is the
    // document's own printout where the document carries the number.
    if (!b.fremd)
        for (const Belegtraeger& t : b.traeger)
            if (t.stand == Belegstand::Gedruckt && b.eigen && !ausdruckDerArt(t.art, frage.art)) {
                b.fremd = t;
                break;
            }
    if (b.fremd) b.eigen = false;
    return b;
}

bool belegVerbucht(std::string_view nummerText) {
    const std::string nummer = schluessel(nummerText);
    if (nummer.empty()) return false;
    const Lesetabellen tabellen(false);
    bool ja = false;
    dbf::Workspace& ws = dbf::workspace();
    gesucht(ws.area(area::FORD), 6, "RNR", nummer, [&](const dbf::WorkArea&) { ja = true; });
    if (!ja) gesucht(ws.area(area::DEBIT), 1, "RNR", nummer, [&](const dbf::WorkArea&) { ja = true; });
    return ja;
}

std::optional<xb::Date> eigenGebuchtAm(std::string_view nummerText, const Belegfrage& frage) {
    const std::string nummer = schluessel(nummerText);
    std::optional<xb::Date> am;
    if (nummer.empty()) return am;
    const Lesetabellen tabellen(false);
    const auto nimm = [&](const dbf::WorkArea& a, const Belegtraeger& t) {
        if (!am && eigenerBeleg(t, frage)) am = a.hasField("RDAT") ? a.fieldGet("RDAT").date() : xb::Date();
    };
    dbf::Workspace& ws = dbf::workspace();
    gesucht(ws.area(area::FORD), 6, "RNR", nummer, [&](const dbf::WorkArea& a) { nimm(a, forderung(a)); });
    gesucht(ws.area(area::DEBIT), 1, "RNR", nummer, [&](const dbf::WorkArea& a) { nimm(a, buchung(a)); });
    return am;
}

std::string belegtraegerText(std::string_view nummerText, const Belegtraeger& t) {
    const std::string nummer = schluessel(nummerText);
    if (t.stand == Belegstand::Gedruckt) return "Ausdruck " + t.quelle;
    const std::string art = t.art == "TR"   ? "Teilrechnung"
                            : t.art == "SR" ? "Sofortrechnung"
                            : t.art == "GR" ? "Gutschrift"
                                            : "Rechnung";
    std::string text = art + " " + nummer;
    if (t.auftrag > 0 && t.art != "SR") text += " von Auftrag " + wholeNumberRounded(t.auftrag);
    else if (!t.kunde.empty()) text += " von Kunde " + t.kunde + (xb::alltrim(t.kundenname).empty() ? "" : ", " + xb::alltrim(t.kundenname));
    const char* wo = t.quelle == "FORD"        ? "Forderung"
                     : t.quelle == "DEBIT"     ? (t.anDatev ? "Buchung, an DATEV übergeben" : "Buchung")
                     : t.quelle == "TEILZAHL"  ? "Teilzahlungen"
                     : t.quelle == "VORDAT"    ? "im Auftrag vermerkt"
                                               : "vorgemerkt";
    return text + " (" + wo + ")";
}

std::string kundenkennung(std::string_view kunde) {
    const std::string nummer = xb::alltrim(kunde);
    if (nummer.empty()) return {};
    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& pers = dbf::workspace().area(area::PERSDAT);
    if (!pers.used()) {
        if (!os::isFile(g<Folders>().stpfad + "PERSDAT.DBF")) return {};
        tables.add(area::PERSDAT);
        if (!netopen("PERSDAT", "S", 1, g<Network>().netdf, g<Folders>().stpfad, {"PERSDAT"}) || !pers.used())
            return {};
    }
    const Stelle stelle(pers);
    if (pers.orderCount() >= 1) {  // its first order is the one by number
        return recordOfNumber(pers, kCustomerNumber, wholeNumberIn(nummer)) && sameWholeNumber(kundennummer(pers), nummer)
                   ? xb::alltrim(fieldText(pers, "ADR1"))
                   : std::string();
    }
    pers.setOrder(0);
    for (pers.goTop(); !pers.eof(); pers.skip())
        if (sameWholeNumber(kundennummer(pers), nummer)) return xb::alltrim(fieldText(pers, "ADR1"));
    return {};
}

std::vector<std::string> ungebuchteSofortrechnungen(std::string_view kunde, std::string_view kundenname) {
    std::vector<std::string> out;
    const Belegfrage frage{"SR", 0, std::string(kunde), std::string(kundenname)};
    for (const SofortrechnungBehalten& s : sofortrechnungenBehalten())
        if (eigenerBeleg(sofortnummer(s), frage) && !belegVerbucht(s.nummer)) out.push_back(s.nummer);
    return out;
}

std::vector<Belegeintrag> alleBelegtraeger() {
    std::vector<Belegeintrag> out;
    const Lesetabellen tabellen;
    dbf::Workspace& ws = dbf::workspace();
    const auto alle = [&](dbf::WorkArea& a, const std::function<Belegtraeger(const dbf::WorkArea&)>& wort) {
        if (!a.used() || !a.hasField("RNR")) return;
        const Stelle stelle(a);
        const AllRecords auchGeloeschte(a);  // a record marked deleted carried its number all the same
        a.setOrder(0);
        for (a.goTop(); !a.eof(); a.skip())
            if (const std::string n = schluessel(fieldText(a, "RNR")); !n.empty()) out.push_back({n, wort(a), {}});
    };
    alle(ws.area(area::FORD), forderung);
    alle(ws.area(area::DEBIT), buchung);
    {
        OpenedTables teilzahl;
        if (!ws.area(area::TEILZAHL).used() && teilzahlungenGefuehrt()) {
            teilzahl.add(area::TEILZAHL);
            teilzahlungenDa();
        }
        alle(ws.area(area::TEILZAHL), [](const dbf::WorkArea& a) {
            return Belegtraeger{"TEILZAHL", "TR", auftragsnummer(a), {}, {}, Belegstand::Vorgemerkt, false};
        });
    }
    for (const SofortrechnungBehalten& s : sofortrechnungenBehalten()) out.push_back({schluessel(s.nummer), sofortnummer(s), {}});
    auftraegeLesen([](const std::string&) { return true; },
                   [&](const std::string& n, Belegtraeger t) { out.push_back({n, std::move(t), {}}); });
    for (const Belegausdruckfund& f : alleBelegausdrucke(belegDateitext()))
        out.push_back({f.nummer, ausdruck(f), f.geschrieben});
    return out;
}

}  // namespace veq
