#include "sales/bvfakt.h"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/typednumber.h"
#include "common/workareas.h"
#include "data/erlmarks.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/fieldguard.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "print/printkit.h"
#include "print/sorech3.h"
#include "sales/bvumsatztable.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

// The cash sales' month posted into the bookings: their mark, never to be handed over,
// with the pass of the guarded field ERL (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::CashSalesPosting::pass() { return FieldWritePass(); }

namespace veq {

namespace {

constexpr const char* kKundeBarverkauf = "99999";
constexpr const char* kErloeskontoOhneEintrag = "4401";

// The revenue account: OPOS1 of FAKTFIK3, 4401 where the table, the field or its entry
// is missing. False when the table is there but can't be opened.
bool erloeskonto(std::string& konto) {
    konto = kErloeskontoOhneEintrag;
    if (!os::isFile(netpath("FAKTFIK3", g<Folders>().faktpfad) + ".DBF")) return true;
    const KeepSelected keep;
    OpenedTables opened;
    dbf::WorkArea& a = opened.add(area::FAKTFIK3);
    dbf::workspace().select(area::FAKTFIK3);
    if (!netopen("FAKTFIK3", "S", 0, g<Network>().netdf, g<Folders>().faktpfad) || !a.used()) return false;
    a.goTop();
    if (!a.eof() && a.hasField("OPOS1") && !xb::alltrim(fieldText(a, "OPOS1")).empty())
        konto = xb::alltrim(fieldText(a, "OPOS1"));
    return true;
}

struct Buchung {
    xb::Date rdat;
    double umsatz = 0;
    std::string rnr;
    std::vector<std::string> meldung;
};

// Amounts in cents: sums of amounts with two places are exact.
long long cent(double betrag) { return std::llround(betrag * 100); }
double betrag(long long cents) { return static_cast<double>(cents) / 100; }
std::string betragText(long long cents) { return xb::alltrim(xb::str(betrag(cents), 14, 2)); }

bool imMonat(xb::Date d, xb::Date ersterTag) {
    return !d.empty() && d.year() == ersterTag.year() && d.month() == ersterTag.month();
}

// The texts of the posted rows: the posting makes them, and reads a row back as a day's
// or the month's by making its text again for the row's date.
std::string tagesText(xb::Date tag, const Buchungsmonat& m) {
    return "Umsatz " + std::to_string(tag.day()) + "." + m.bvmonat + "." + m.bvjahr;
}
std::string monatsText(const Buchungsmonat& m) { return "Mo.umsatz " + m.bvmonat + "." + m.bvjahr; }

// Amounts of a month: per day, and what belongs to no day (a month's row, or a cash-sale
// row written by hand); of the sales besides, the returns (sales below zero) by day.
struct Monatsbetraege {
    std::map<xb::Date, long long> tage, ruecknahmen;
    long long ohneTag = 0;
    long long summe() const {
        long long s = ohneTag;
        for (const auto& [tag, cents] : tage) s += cents;
        return s;
    }
    long long ruecknahme(xb::Date tag) const {
        const auto it = ruecknahmen.find(tag);
        return it == ruecknahmen.end() ? 0 : it->second;
    }
    long long ruecknahmenSumme() const {
        long long s = 0;
        for (const auto& [tag, cents] : ruecknahmen) s += cents;
        return s;
    }
};

// The month's booked sales by day, in one pass over the rows by date (a sale still pending
// at its workstation is not yet a sale).
Monatsbetraege verkauft(xb::Date ersterTag) {
    dbf::WorkArea& bvu = dbf::workspace().select(area::BVUMSATZ);
    bvu.setOrder(3);
    bvu.seek(xb::Value(ersterTag), true);
    Monatsbetraege v;
    for (; !bvu.eof() && imMonat(bvu.fieldGet("DATUM").date(), ersterTag); bvu.skip(1)) {
        if (!gebucht(bvu)) continue;
        const xb::Date tag = bvu.fieldGet("DATUM").date();
        const long long cents = cent(bvu.fieldGet("UMSATZ").number());
        v.tage[tag] += cents;
        if (cents < 0) v.ruecknahmen[tag] += cents;
    }
    return v;
}

// What DEBIT holds posted of the month's cash sales: its day rows by day, the rest (month
// rows) beside. Read under the posting's change lock, so that two postings never post
// the same difference.
Monatsbetraege eingebucht(dbf::WorkArea& debit, const Buchungsmonat& m, xb::Date ersterTag, xb::Date letzterTag) {
    const int order = debit.order();
    debit.setOrder(2);
    Monatsbetraege e;
    for (debit.seek(xb::Value(ersterTag), true); !debit.eof() && debit.fieldGet("RDAT").date() <= letzterTag;
         debit.skip(1)) {
        if (xb::alltrim(fieldText(debit, "ART")) != "BV") continue;
        const xb::Date rdat = debit.fieldGet("RDAT").date();
        const long long cents = cent(debit.fieldGet("UMSATZ").number());
        if (xb::alltrim(fieldText(debit, "RNR")) == tagesText(rdat, m)) e.tage[rdat] += cents;
        else e.ohneTag += cents;
    }
    debit.setOrder(order);
    return e;
}

// The line that says what was posted before, where anything was.
void vorher(Buchung& b, long long frueher, long long umsatz, const char* wovon) {
    if (frueher != 0)
        b.meldung.push_back("  Schon eingebucht waren " + betragText(frueher) + " " + g<Session>().waehrungdf + " von " +
                            betragText(umsatz) + " " + g<Session>().waehrungdf + wovon);
}

// What a posting books, and what DEBIT holds beyond the sales: a difference below zero
// that the returns of the day (or month) can't explain, since no sale made after a
// posting takes back more than they. It is a sale BVUMSATZ lost after its posting, as
// the restore of an older set loses it; its customer holds the receipt and paid, so it
// is named, and the day (or month) books nothing.
struct Plan {
    std::vector<Buchung> buchungen;
    std::vector<std::string> ueberhang;
};

std::string ueberhangText(const std::string& wann, long long cents) {
    return wann + " sind " + betragText(cents) + " " + g<Session>().waehrungdf + " mehr eingebucht als verkauft";
}

// The rows that bring the month's postings to its sales: each sale is posted once, by
// whichever posting first finds it. By day, every day whose sales differ from its day rows; a
// month posted as a whole before can't be told by day, and its difference goes as a
// month row. A difference below the returns is no sale: it goes to the plan's `ueberhang`.
Plan buchungen(const Buchungsmonat& m, xb::Date letzterTag, bool proTag, const Monatsbetraege& verkauf,
               const Monatsbetraege& gebucht) {
    const std::string waehrung = " " + g<Session>().waehrungdf;
    Plan plan;
    std::vector<Buchung>& out = plan.buchungen;
    if (!proTag || gebucht.ohneTag != 0) {
        const long long fehlt = verkauf.summe() - gebucht.summe();
        if (fehlt < verkauf.ruecknahmenSumme())
            plan.ueberhang.push_back(ueberhangText("  Im Monat " + m.bvmonat + "." + m.bvjahr, -fehlt));
        if (fehlt == 0 || fehlt < verkauf.ruecknahmenSumme()) return plan;
        Buchung b{letzterTag, betrag(fehlt), monatsText(m),
                  {"  Im Monat " + m.bvmonat + "." + m.bvjahr + "     " + betragText(fehlt) + waehrung,
                   "  Barverkaufsumsatz in Umsatzdatei eingebucht"}};
        if (proTag) b.meldung.push_back("  Der Monat war als Monatsumsatz eingebucht: der Rest ebenso");
        vorher(b, gebucht.summe(), verkauf.summe(), " im Monat");
        out.push_back(b);
        return plan;
    }
    std::map<xb::Date, long long> tage = verkauf.tage;
    for (const auto& [tag, cents] : gebucht.tage) tage.emplace(tag, 0);
    for (const auto& [tag, umsatz] : tage) {
        const auto frueher = gebucht.tage.find(tag);
        const long long schon = frueher == gebucht.tage.end() ? 0 : frueher->second;
        const std::string tagnr = std::to_string(tag.day()) + "." + m.bvmonat + "." + m.bvjahr;
        if (umsatz == schon) continue;
        if (umsatz - schon < verkauf.ruecknahme(tag)) {
            plan.ueberhang.push_back(ueberhangText("  Am " + tagnr, schon - umsatz));
            continue;
        }
        Buchung b{tag, betrag(umsatz - schon), tagesText(tag, m),
                  {"  Am " + tagnr + std::string(15, ' ') + betragText(umsatz - schon) + waehrung,
                   "  Barverkaufsumsatz in Umsatzdatei eingebucht"}};
        vorher(b, schon, umsatz, " am Tag");
        out.push_back(b);
    }
    return plan;
}

// What the month's posting lacks, read and appended as one change: all of it or, with an
// append refused by another workstation's lock, nothing. False when refused.
bool einbuchen(dbf::WorkArea& debit, const Buchungsmonat& m, xb::Date ersterTag, xb::Date letzterTag, bool proTag,
               const Monatsbetraege& verkauf, double gegen, double ustz, Plan& plan, long long& frueher) {
    struct Gesperrt {};
    try {
        const dbf::TableChange change(debit);
        const Monatsbetraege gebucht = eingebucht(debit, m, ersterTag, letzterTag);
        frueher = gebucht.summe();
        plan = buchungen(m, letzterTag, proTag, verkauf, gebucht);
        for (const Buchung& b : plan.buchungen) {
            if (!debit.appendBlank()) throw Gesperrt{};
            debit.fieldPut("UMSATZ", xb::Value(b.umsatz, 2));
            debit.fieldPut("GEGEN", xb::Value(gegen, 0));
            putField(debit, "PERSNR", xb::Value(std::string(kKundeBarverkauf)));
            debit.fieldPut("RDAT", xb::Value(b.rdat));
            debit.fieldPut("ART", xb::Value(std::string("BV")));
            debit.fieldPut("RNR", xb::Value(b.rnr));
            markBooking(dbf::gate::CashSalesPosting::pass(), debit, "N");
            putField(debit, "USTZ", xb::Value(ustz, 1));
            debit.fieldPut("WAEHRUNG", xb::Value(std::string("1")));
        }
    } catch (const Gesperrt&) {
        debit.unlock();
        plan = Plan{};
        return false;
    }
    debit.unlock();
    return true;
}

void melden(const std::vector<std::string>& zeilen) {
    nbox(5, "H3171", static_cast<double>(zeilen.size()), zeilen);
}

// The month and the year as typed: two places each, no sign.
constexpr ui::entry::NumberPlaces kZweiStellen{2, 0, false};
int zweistellig(const std::string& eingabe) {
    return static_cast<int>(ui::entry::readNumber(eingabe, kZweiStellen).value);
}

struct Eingabe {
    Buchungsmonat m;
    double bvustz = 0;
    std::string einsum = "N";
};

bool bestaetigt(Eingabe& e) {
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Einbuchen monatlicher BV-Umsätze in die Umsatzdatei";
    w.w_rahmtext2.clear();
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Monat und Jahr");
    gl.get(8 + w.hz, 30, ui::anchor(e.m.bvmonat, "bvmonat"), "99").withValid([&e] {
        const std::optional<double> monat = typedNumber(e.m.bvmonat, kZweiStellen);
        return monat && *monat >= 1 && *monat <= 12;
    });
    gl.get(8 + w.hz, 35, ui::anchor(e.m.bvjahr, "bvjahr"), "99").withValid([&e] {
        return typedNumber(e.m.bvjahr, kZweiStellen).has_value();
    });
    gl.text(10, 5, "Maßgeblicher Ust-Satz");
    gl.get(10 + w.hz, 30, ui::anchor(e.bvustz, "bvustz", 1), "@U 99.9");
    gl.text(12, 5, "Übergabe Tagesumsätze J/N");
    gl.get(12 + w.hz, 30, ui::anchor(e.einsum, "einsum"), "!").withValid(oneOf(e.einsum, "JN"));
    frameButtons(gl);
    DialogState& ds = g<DialogState>();
    const bool ok = ReadGuiPGDN(gl, "Einbuchen monatlicher BV-Umsätze in die Umsatzdatei");
    if (!ok || ds.esca || ui::lastKey() == ui::key::Esc) {
        ds.esca = true;
        return false;
    }
    return true;
}

}  // namespace

Buchungsmonat bvfaktVorschlag(xb::Date arbdatum) {
    int jahr = arbdatum.year(), monat = arbdatum.month();
    if (arbdatum.day() < 28 && --monat == 0) {
        monat = 12;
        --jahr;
    }
    return {xb::padl(std::to_string(monat), 2, '0'), xb::padl(std::to_string(jahr % 100), 2, '0')};
}

void bvfakt() {
    std::string konto;
    if (!erloeskonto(konto)) return;
    if (!debitDa()) return;
    g<Session>().uverz = g<Folders>().pfad;
    g<DocumentContext>().hproc = "DB";
    Eingabe e;
    e.m = bvfaktVorschlag(g<Session>().arbdatum);
    e.bvustz = g<FirmSettings>().ustzdf;
    if (!openBvumsatz()) return;
    DialogState& ds = g<DialogState>();
    ds.wnr = "H3170";
    ds.esca = false;
    if (!bestaetigt(e)) return;
    // The texts of the posted rows name the month and the year with two digits each.
    const int jahr = 2000 + zweistellig(e.m.bvjahr);
    const int monat = zweistellig(e.m.bvmonat);
    e.m.bvmonat = xb::padl(std::to_string(monat), 2, '0');
    e.m.bvjahr = xb::padl(std::to_string(jahr % 100), 2, '0');
    const xb::Date ersterTag = xb::Date::fromYmd(jahr, monat, 1);
    const xb::Date letzterTag = xb::Date::fromYmd(monat == 12 ? jahr + 1 : jahr, monat == 12 ? 1 : monat + 1, 1) - 1;
    const Monatsbetraege verkauf = verkauft(ersterTag);
    dbf::WorkArea& debit = selectArea(area::DEBIT);
    Plan plan;
    long long frueher = 0;
    const std::string monatsZeile = "  Im Monat " + e.m.bvmonat + "." + e.m.bvjahr;
    if (!einbuchen(debit, e.m, ersterTag, letzterTag, e.einsum == "J", verkauf, xb::val(konto).value, e.bvustz, plan,
                   frueher)) {
        melden({"  Die Umsatzdatei DEBIT ist an einem anderen Platz gesperrt",
                "  Es wurde nichts eingebucht; bitte später noch einmal"});
    } else if (plan.buchungen.empty() && plan.ueberhang.empty() && verkauf.summe() == 0 && frueher == 0) {
        melden({monatsZeile, "  keine Barverkaufsumsätze vorhanden"});
    } else if (plan.buchungen.empty() && plan.ueberhang.empty()) {
        melden({monatsZeile + " ist jeder Barverkauf schon eingebucht",
                "  " + betragText(frueher) + " " + g<Session>().waehrungdf + ", es wurde nichts eingebucht"});
    } else {
        for (const Buchung& b : plan.buchungen) melden(b.meldung);
    }
    if (!plan.ueberhang.empty()) {
        std::vector<std::string> zeilen = plan.ueberhang;
        zeilen.push_back("  Das wird nicht ausgebucht: bitte die Barverkäufe mit ihren Belegen abgleichen");
        melden(zeilen);
    }
    selectArea(area::BVUMSATZ);
}

}  // namespace veq
