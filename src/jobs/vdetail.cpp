/*
 * Turns the current record of the selected work area into a fixed set of positioned texts and
 * shows them with a single OK button. The customer table is positioned first, because the address
 * lines read whatever record it stands on. Both forms of vdetail share one layout: the short one
 * hands PERSDAT and an empty note to the long one. After the dialog the customer is sought once
 * more, then the saved index order and work area come back.
 */
#include "jobs/vdetail.h"

#include <string>

#include "common/workareas.h"
#include "data/recordofnumber.h"
#include "state/areas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/session.h"
#include "state/workstation.h"
#include "jobs/jobtexts.h"
#include "ui/getlist.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Factors and volumes: ten characters with two decimals.
std::string amount(const dbf::WorkArea& a, const char* field) {
    return xb::str(a.fieldGet(field).number(), 10, 2);
}

// Right-aligned in five places as Str does it: job 123 gets two leading blanks.
std::string jobNumber(const dbf::WorkArea& a) { return xb::str(a.fieldGet("VORGANG").number(), 5, 0); }

// The customer of the shown job, sought exactly by its number in order 1; at the end of
// the table when there is none, so that its fields read blank.
void seekCustomer(int customerArea, double persnr) {
    dbf::WorkArea& pers = dbf::workspace().area(customerArea);
    // A customer table that is not open is no error: customerText then answers empty strings and
    // the window still appears.
    if (!pers.used()) return;
    pers.setOrder(1);
    // With 120 records a miss goes to 121, the position behind the last one.
    if (!recordOfNumber(pers, kCustomerNumber, persnr)) pers.goTo(pers.recCount() + 1);
}

// A field the table lacks gives an empty string, so customer tables with fewer fields can share
// the layout.
std::string customerText(int customerArea, const char* field) {
    const dbf::WorkArea& pers = dbf::workspace().area(customerArea);
    return pers.used() && pers.hasField(field) ? fieldText(pers, field) : std::string();
}

}  // namespace

bool vdetail() { return vdetail(area::PERSDAT, {}); }

bool vdetail(int customerArea, const std::string& customerNote) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    dbf::Workspace& ws = dbf::workspace();
    const int selealt = ws.selected();
    dbf::WorkArea& job = ws.current();
    dbf::WorkArea& pers = ws.area(customerArea);
    // Read before the first search, because seekCustomer switches to order 1. The 0 of an unopened
    // table is not put back later.
    const int indord = pers.used() ? pers.order() : 0;

    auto persnrOfJob = [&job] { return xb::val(fieldText(job, "PERSNR")).value; };
    ds.wnr = g<DocumentContext>().wnr2 + blanks(4);
    seekCustomer(customerArea, persnrOfJob());
    // Binds the customer area and hides the function of the same name. The qualified call inside
    // is needed, since the bare name would mean the lambda being declared.
    auto customerText = [customerArea](const char* field) { return veq::customerText(customerArea, field); };
    ds.titelzeile = "Detailansicht des Auftrags " + jobNumber(job);

    std::string namzeile = xb::alltrim(customerText("ADR1")) + blanks(4) + xb::alltrim(customerText("ADR3")) + blanks(5);
    // PROJEKT2 starts at a fixed place as long as the name part is short: names of 10 and 12
    // characters give 10+4+12+5 = 31, filled up to 47. A longer name is not cut and moves the
    // project to the right.
    if (xb::len(namzeile) < 47) namzeile = xb::padr(namzeile, 47);
    namzeile += fieldText(job, "PROJEKT2");

    auto f = [&job](const char* field) { return fieldText(job, field); };
    const std::string& feld = w.feldfont;
    struct Line {
        double row, col;
        std::string text;
        bool fieldFont;
    };
    const std::vector<Line> lines = {
        {1, 60, ds.wnr + blanks(7), false},
        {3, 7, "Auftrag: ", false},
        {3, 20, jobNumber(job) + "    vom: " + xb::dtoc(job.fieldGet("DATUM").date()) + blanks(6), true},
        {4, 7, "Kunde:     ", false},
        {4, 20, f("PERSNR") + blanks(4) + f("KURZNAME") + "     Projekt: " + f("PROJEKT") + blanks(5), true},
        {5, 7, namzeile + blanks(4), true},
        {6, 7, customerText("PLZ") + customerText("ORT") + blanks(5) + customerText("TELEFON") + blanks(4), true},
        {8, 7, "Auftragsstatus :    ", true},
        {9, 7, "Vorgang:     ", false},
        {9, 20, f("V") + blanks(2), false},
        {9, 23, f("VNR") + blanks(5) + nbsps(3), true},
        {10, 7, "Angebot:     ", false},
        {10, 20, f("A") + blanks(2), false},
        {10, 23, f("ANR") + blanks(4) + nbsps(3), true},
        {11, 7, "LV:   ", false},
        {11, 20, f("L") + blanks(4), false},
        {11, 23, f("LNR") + blanks(4) + nbsps(2), true},
        {12, 7, "AB:    ", true},
        {12, 20, f("AB") + blanks(6) + nbsps(2), false},
        {13, 7, "Lieferschein:" + nbsps(2), false},
        {13, 20, f("LS") + blanks(4) + nbsps(2), true},
        {14, 7, "Rechnung:    " + nbsps(2) + blanks(1), false},
        {14, 20, f("R") + blanks(6) + nbsps(2), false},
        {14, 23, f("RNR") + blanks(7) + nbsps(2), true},
        {15, 7, "Gutschr.: ", false},
        {15, 20, f("G") + blanks(2) + nbsps(2), false},
        {15, 23, f("GNR") + blanks(6) + nbsps(2) + blanks(2), true},
        {10, 45, "Faktor 1 (f1)", false},
        {10, 62, amount(job, "FAKTOR1") + blanks(7) + nbsps(1), true},
        {11, 45, "Faktor 2 (f2)", false},
        {11, 62, amount(job, "FAKTOR2") + blanks(7) + nbsps(1), true},
        {12, 45, "Umsatz     ", false},
        {12, 60, amount(job, "UMSATZ") + blanks(8) + nbsps(1), true},
        {13, 45, "ohne f1/f2   ", false},
        {13, 60, amount(job, "OUMSATZ") + blanks(7) + nbsps(1), true},
        {14, 45, "Sollumsatz    ", false},
        {14, 60, amount(job, "SUMSATZ") + blanks(7) + nbsps(1), true},
    };
    ui::GetList list;
    // Row 7 is free for the note: the table above has the address in row 6 and goes on with the
    // status in row 8.
    if (!customerNote.empty()) list.text(7, 7, customerNote).withFont(feld);
    for (const Line& l : lines) {
        ui::Item& it = list.text(l.row, l.col, l.text);
        if (l.fieldFont) it.withFont(feld);
    }
    list.button(17, 0, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    // The answer is not used, since closing the window in whatever way leads to the same restoring
    // steps.
    ReadGui(list, ds.titelzeile);

    ses.persnrdf = persnrOfJob();
    seekCustomer(customerArea, ses.persnrdf);
    // This has to follow the second seekCustomer, which leaves order 1 set.
    if (pers.used()) pers.setOrder(indord);
    ws.select(selealt);
    return true;
}

}  // namespace veq
