#include "sales/bvfakt.h"

#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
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
    std::string rnr, meldung;
};

std::string betragText(double betrag) { return xb::alltrim(xb::str(betrag, 14, 2)); }

bool imMonat(xb::Date d, const Buchungsmonat& m) {
    return !d.empty() && xb::right(xb::str(d.year(), 4), 2) == m.bvjahr && d.month() == xb::val(m.bvmonat).value;
}

// The month's turnover in one pass over the rows by date: one posting per day with a
// total, or one for the month.
std::vector<Buchung> buchungen(const Buchungsmonat& m, xb::Date ersterTag, xb::Date letzterTag, bool proTag) {
    dbf::WorkArea& bvu = dbf::workspace().select(area::BVUMSATZ);
    bvu.setOrder(3);
    bvu.seek(xb::Value(ersterTag), true);
    std::vector<Buchung> tage;
    double monat = 0;
    for (; !bvu.eof() && imMonat(bvu.fieldGet("DATUM").date(), m); bvu.skip(1)) {
        if (!gebucht(bvu)) continue;
        const xb::Date tag = bvu.fieldGet("DATUM").date();
        const double umsatz = bvu.fieldGet("UMSATZ").number();
        monat += umsatz;
        if (tage.empty() || tage.back().rdat != tag) tage.push_back({tag, 0, {}, {}});
        tage.back().umsatz += umsatz;
    }
    const std::string waehrung = " " + g<Session>().waehrungdf;
    std::vector<Buchung> out;
    if (!proTag) {
        if (xb::round(monat, 2) != 0)
            out.push_back({letzterTag, monat, "Mo.umsatz " + m.bvmonat + "." + m.bvjahr,
                           "  Im Monat " + m.bvmonat + "." + m.bvjahr + "     " + betragText(monat) + waehrung});
        return out;
    }
    for (Buchung& t : tage) {
        if (xb::round(t.umsatz, 2) == 0) continue;
        const std::string tagnr = std::to_string(t.rdat.day()) + "." + m.bvmonat + "." + m.bvjahr;
        t.rnr = "Umsatz " + tagnr;
        t.meldung = "  Am " + tagnr + std::string(15, ' ') + betragText(t.umsatz) + waehrung;
        out.push_back(t);
    }
    return out;
}

// Whether DEBIT holds cash-sale rows dated in the month.
bool schonEingebucht(dbf::WorkArea& debit, xb::Date ersterTag, xb::Date letzterTag) {
    const int order = debit.order();
    debit.setOrder(2);
    bool gefunden = false;
    for (debit.seek(xb::Value(ersterTag), true); !debit.eof() && debit.fieldGet("RDAT").date() <= letzterTag;
         debit.skip(1))
        if (xb::alltrim(fieldText(debit, "ART")) == "BV") {
            gefunden = true;
            break;
        }
    debit.setOrder(order);
    return gefunden;
}

// Every posting of the run appended as one change: all of them or, with an append
// refused by another workstation's lock, none.
bool einbuchen(dbf::WorkArea& debit, const std::vector<Buchung>& liste, double gegen, double ustz) {
    struct Gesperrt {};
    try {
        const dbf::TableChange change(debit);
        for (const Buchung& b : liste) {
            if (!debit.appendBlank()) throw Gesperrt{};
            debit.fieldPut("UMSATZ", xb::Value(b.umsatz, 2));
            debit.fieldPut("GEGEN", xb::Value(gegen, 0));
            putField(debit, "PERSNR", xb::Value(std::string(kKundeBarverkauf)));
            debit.fieldPut("RDAT", xb::Value(b.rdat));
            debit.fieldPut("ART", xb::Value(std::string("BV")));
            debit.fieldPut("RNR", xb::Value(b.rnr));
            debit.fieldPut("ERL", xb::Value(std::string("N")));
            putField(debit, "USTZ", xb::Value(ustz, 1));
            debit.fieldPut("WAEHRUNG", xb::Value(std::string("1")));
        }
    } catch (const Gesperrt&) {
        debit.unlock();
        return false;
    }
    debit.unlock();
    return true;
}

void melden(const std::string& zeile1, const std::string& zeile2) { nbox(5, "H3171", 2, {zeile1, zeile2}); }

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
        const double monat = xb::val(e.m.bvmonat).value;
        return monat >= 1 && monat <= 12;
    });
    gl.get(8 + w.hz, 35, ui::anchor(e.m.bvjahr, "bvjahr"), "99");
    gl.text(10, 5, "Maßgeblicher Ust-Satz");
    gl.get(10 + w.hz, 30, ui::anchor(e.bvustz, "bvustz", 1), "99.9");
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
    const int jahr = 2000 + static_cast<int>(xb::val(e.m.bvjahr).value);
    const int monat = static_cast<int>(xb::val(e.m.bvmonat).value);
    e.m.bvmonat = xb::padl(std::to_string(monat), 2, '0');
    const xb::Date ersterTag = xb::Date::fromYmd(jahr, monat, 1);
    const xb::Date letzterTag = xb::Date::fromYmd(monat == 12 ? jahr + 1 : jahr, monat == 12 ? 1 : monat + 1, 1) - 1;
    const std::vector<Buchung> liste = buchungen(e.m, ersterTag, letzterTag, e.einsum == "J");
    if (liste.empty()) {
        if (e.einsum != "J") melden("  Im Monat " + e.m.bvmonat + "." + e.m.bvjahr, "  keine Barverkaufsumsätze vorhanden");
        return;
    }
    dbf::WorkArea& debit = selectArea(area::DEBIT);
    if (schonEingebucht(debit, ersterTag, letzterTag)) {
        std::string antwort = "N";
        ds.wnr = "H3172";
        if (!askAgain(antwort, "bereits eingebucht – erneut einbuchen J/N", 3, 55,
                      "Einbuchen monatlicher BV-Umsätze in die Umsatzdatei") ||
            ds.esca || antwort != "J")
            return;
    }
    if (!einbuchen(debit, liste, xb::val(konto).value, e.bvustz)) {
        melden("  Die Umsatzdatei DEBIT ist an einem anderen Platz gesperrt",
               "  Es wurde nichts eingebucht; bitte später noch einmal");
    } else {
        for (const Buchung& b : liste) melden(b.meldung, "  Barverkaufsumsatz in Umsatzdatei eingebucht");
    }
    selectArea(area::BVUMSATZ);
}

}  // namespace veq
