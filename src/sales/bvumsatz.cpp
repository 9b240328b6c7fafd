/*
 * Prints the cash-sale turnover of a period by filling two print tables from BVUMSATZ and handing
 * them to the form. bvumsatz opens the tables, asks for the period through bestaetigt, writes one
 * header record and then lets einzelumsaetze (on request) and tagesumsaetze append their lines
 * through pbvumsatz. These share the area PRINT_LINES, which must be open before the first line
 * and is closed before printing. Both passes leave out rows that are not yet booked.
 */
#include "sales/bvumsatz.h"

#include <map>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "masters/masterlist.h"
#include "masters/notes.h"
#include "print/pkorval.h"
#include "sales/bvumsatztable.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"
#include "xb/number.h"

namespace veq {

namespace {

const std::string kStrich(53, '-');

std::string datumText(xb::Date d) { return d.empty() ? std::string(" ") : xb::dtoc(d, true); }

struct Periode {
    xb::Date umsdat1, umsdat2;
    std::string einsum = "J";
};

bool bestaetigt(Periode& p) {
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Druck der Umsatzliste einer gewählten Periode";
    w.w_rahmtext2.clear();
    const xb::Date heute = g<Session>().arbdatum;
    // The check keeps a reference to the date being edited, so it sees what was typed, while the
    // processing date is copied. An empty date passes, since bvumsatz fills in an open end later.
    auto nichtSpaeter = [heute](const xb::Date& d) { return [&d, heute] { return d.empty() || d <= heute; }; };
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Druck Umsatz vom");
    gl.get(8 + w.hz, 30, ui::anchor(p.umsdat1, "umsdat1")).withValid(nichtSpaeter(p.umsdat1));
    gl.text(8, 48, "bis zum");
    gl.get(8 + w.hz, 60, ui::anchor(p.umsdat2, "umsdat2")).withValid(nichtSpaeter(p.umsdat2));
    gl.text(10, 5, "Ausdruck Einzelumsätze J/N");
    gl.get(10 + w.hz, 30, ui::anchor(p.einsum, "einsum"), "!").withValid(oneOf(p.einsum, "JN"));
    frameButtons(gl);
    DialogState& ds = g<DialogState>();
    if (!ReadGui(gl, ds.titelzeile) || ds.esca || ui::lastKey() == ui::key::Esc) {
        ds.esca = true;
        return false;
    }
    return true;
}

// The date of the first sale, the processing date when there is none.
xb::Date ersterVerkauf(dbf::WorkArea& bvu) {
    bvu.setOrder(3);
    for (bvu.goTop(); !bvu.eof(); bvu.skip(1))
        if (!bvu.fieldGet("DATUM").date().empty()) return bvu.fieldGet("DATUM").date();
    return g<Session>().arbdatum;
}

// The customer's short name of a turnover row, blank when no customer has its number.
std::string kurzname(dbf::WorkArea& persdat, const std::string& persnr) {
    if (!persdat.used() || xb::alltrim(persnr).empty()) return "";
    return recordOfNumber(persdat, kCustomerNumber, xb::val(persnr).value) ? xb::rtrim(fieldText(persdat, "KURZNAME"))
                                                                           : "";
}

void einzelumsaetze(dbf::WorkArea& bvu, const Periode& p) {
    dbf::WorkArea& persdat = dbf::workspace().area(area::PERSDAT);
    // Group sums are formed by watching ART change from row to row, so the order used must keep
    // equal groups together. Rows A 10.00, A 5.00, B 7.00 print the sums 15.00 and 7.00 and the
    // total 22.00.
    bvu.setOrder(2);
    bool erste = true;
    std::string gruppe;
    double gruppensumme = 0, gesamt = 0;
    // Reads the group and its sum as they stand when called, so it must run before either is set
    // for the next group.
    auto gruppenende = [&](const char* marke) {
        pbvumsatz(" ", 0, kStrich, " ", 0);
        pbvumsatz(marke, 0, "Summe der Umsatzgruppe " + xb::padr(gruppe, 2), " ", gruppensumme);
        pbvumsatz(".", 0, " ", " ", 0);
    };
    for (bvu.goTop(); !bvu.eof(); bvu.skip(1)) {
        const xb::Date d = bvu.fieldGet("DATUM").date();
        if (d < p.umsdat1 || d > p.umsdat2 || !gebucht(bvu)) continue;
        const std::string art = fieldText(bvu, "ART");
        // The flag marks the first row, because an empty ART can be a group of its own and so
        // couldn't serve as the sign.
        if (erste) gruppe = art;
        else if (art != gruppe) {
            gruppenende(".");
            gruppensumme = 0;
            gruppe = art;
        }
        erste = false;
        const double umsatz = bvu.fieldGet("UMSATZ").number();
        const std::string kunde =
            storniert(bvu) ? "storniert: Nummer ohne Verkauf" : kurzname(persdat, fieldText(bvu, "PERSNR"));
        pbvumsatz(art, bvu.fieldGet("BVNR").number(), kunde, datumText(d), umsatz);
        gruppensumme += umsatz;
        gesamt += umsatz;
    }
    // No later row closes the last group, so it is closed here; a period without sales prints a
    // group sum of zero.
    gruppenende(" ");
    pbvumsatz(" ", 0, "Gesamtsumme", " ", gesamt);
}

// The days' sums in one pass over the period's rows by date.
void tagesumsaetze(dbf::WorkArea& bvu, const Periode& p) {
    pbvumsatz(" ", 0, " ", " ", 0);
    pbvumsatz(".", 0, " ", " ", 0);
    pbvumsatz(".", 0, " ", " ", 0);
    pbvumsatz(" ", 0, "Tagesumsätze vom ", " ", 0);
    std::map<xb::Date, double> tage;
    double gesamt = 0;
    bvu.setOrder(3);
    // The soft seek lands on the first row after the start date when that day has no sale. As the
    // rows come by date, the first one past the end date ends the pass.
    for (bvu.seek(xb::Value(p.umsdat1), true); !bvu.eof(); bvu.skip(1)) {
        const xb::Date d = bvu.fieldGet("DATUM").date();
        if (d > p.umsdat2) break;
        if (!gebucht(bvu)) continue;
        const double umsatz = bvu.fieldGet("UMSATZ").number();
        tage[d] += umsatz;
        gesamt += umsatz;
    }
    // A day whose sales and returns cancel out, such as 50.00 and -50.00, gets no line.
    for (const auto& [tag, summe] : tage)
        if (summe != 0) pbvumsatz(" ", 0, "Umsatz vom " + datumText(tag), " ", summe);
    pbvumsatz(".", 0, " ", " ", 0);
    pbvumsatz(" ", 0, "Gesamtsumme", " ", gesamt);
}

}  // namespace

bool pbvumsatz(const std::string& gruppe, double bvnr, const std::string& kunde, const std::string& datum,
               double umsatz) {
    const KeepSelected keep;
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    out.appendBlank();
    out.fieldPut("GRUPPE", xb::Value(gruppe));
    out.fieldPut("BVNR", xb::Value(bvnr, 0));
    out.fieldPut("KUNDE", xb::Value(kunde));
    out.fieldPut("DATUM", xb::Value(datum));
    out.fieldPut("UMSATZ", xb::Value(umsatz, 2));
    return true;
}

void bvumsatz() {
    g<Session>().uverz = g<Folders>().pfad;
    g<DocumentContext>().hproc = "AU";
    if (!masterTableOpen(area::PERSDAT, "PERSDAT")) return;
    dbf::workspace().area(area::PERSDAT).setOrder(3);
    Periode p;
    p.umsdat1 = p.umsdat2 = g<Session>().arbdatum;
    if (!openBvumsatz()) return;
    DialogState& ds = g<DialogState>();
    ds.wnr = "H2700";
    g<DocumentContext>().wnr1 = "H2701";
    ds.titelzeile = "Ausdruck Barverkaufsumsätze";
    ds.esca = false;
    if (!bestaetigt(p)) return;
    dbf::WorkArea& bvu = dbf::workspace().area(area::BVUMSATZ);
    // A period left open runs from the first sale up to today.
    if (p.umsdat1.empty()) p.umsdat1 = ersterVerkauf(bvu);
    if (p.umsdat2.empty()) p.umsdat2 = g<Session>().arbdatum;
    // An end before the start is raised to the start: 10 March to 5 March becomes the single day
    // 10 March.
    if (p.umsdat2 < p.umsdat1) p.umsdat2 = p.umsdat1;
    // The destructor runs on each return below, so a print table that can't be opened leads to the
    // same clean-up as a finished printout, with BVUMSATZ selected at the end.
    struct AtEnd {
        ~AtEnd() {
            aufzu(area::PRINT_LINES);
            aufzu(area::PRINT_HEADER);
            selectArea(area::BVUMSATZ);
        }
    } atEnd;
    if (!openPrintTable(area::PRINT_HEADER, "PSBVUMS")) return;
    dbf::WorkArea& kopf = dbf::workspace().area(area::PRINT_HEADER);
    kopf.appendBlank();
    kopf.fieldPut("KOPF", xb::Value(letterheadLine()));
    kopf.fieldPut("BEREICH", xb::Value("vom " + datumText(p.umsdat1) + " bis " + datumText(p.umsdat2)));
    kopf.close();
    if (!openPrintTable(area::PRINT_LINES, "PBVUMS")) return;
    if (p.einsum == "J") einzelumsaetze(bvu, p);
    tagesumsaetze(bvu, p);
    dbf::workspace().area(area::PRINT_LINES).close();
    PrintOptions& po = g<PrintOptions>();
    // The print options are shared state, so they are set for this list before rrdruck starts.
    po.rkopie = "N";
    po.schacht = "N";
    po.persnrdff = 0;
    po.dokname1 = "BVUMSATZ";
    po.ctarget = "BV-Umsatz";
    po.cbetreff = "BV-Umsatz";
    rrdruck("BVUMSATZ", "R");
}

}  // namespace veq
