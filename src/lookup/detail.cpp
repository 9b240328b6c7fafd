/*
 * Builds one window of text items from a person record and, outside the maintenance dialogs, from
 * the current job, and shows it until the user closes it. `detail` first settles the area and the
 * record, then lets the block functions fill the list at fixed columns and at rows counted from
 * `hzeil`, and finally reads the list. The blocks only read their tables, so closing with OK or
 * with cancel makes no difference. Positioning has to come before the texts are built, because
 * they are taken from the record at that moment.
 */
#include "lookup/detail.h"

#include <string>

#include "common/dialogkit.h"
#include "common/format.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/fields.h"
#include "lookup/persdruck.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/framestate.h"
#include "state/lookup.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// A field of the current record as shown: texts as stored, numbers in their plain
// form, logicals J or N; empty when the table has no such field.
std::string shown(dbf::WorkArea& a, const char* field) {
    if (!readable(a, field)) return {};
    const xb::Value v = a.fieldGet(field);
    if (v.isText()) return v.text();
    if (v.isLogical()) return v.logical() ? "J" : "N";
    // Decimals are lost here, so rates, amounts and factors are read with `numberOf` or `value`
    // and formatted where they are shown.
    if (v.isNumber()) return wholeNumberRounded(v.number());
    return {};
}

// The raw value for `zahlstr`; a missing field counts as 0 there, not as an empty text.
xb::Value value(dbf::WorkArea& a, const char* field) { return readable(a, field) ? a.fieldGet(field) : numberValue(0); }

// Places texts at rows relative to `hzeil`. It holds its own copy of that number, so a change of
// the shared `hzeil` must be assigned here as well. Labels use the normal font unless they are
// headings; values use the heading font.
struct Layout {
    ui::GetList& list;
    double hzeil;
    void label(double row, double col, std::string text, bool heading = false) {
        const Workstation& w = g<Workstation>();
        list.text(hzeil + row, col, std::move(text)).withFont(heading ? w.textfont1 : w.textfont);
    }
    void value(double row, double col, std::string text) {
        list.text(hzeil + row, col, std::move(text)).withFont(g<Workstation>().textfont1);
    }
};

// Customers and suppliers are read through the same field names, and `suppliers` changes only two
// labels. A field that one of the tables lacks leaves its place empty. Columns 7 and `c1` hold the
// left pair of label and value, `c4` and `c2` the right one.
void customerBlock(Layout& l, dbf::WorkArea& c, bool suppliers) {
    const double c1 = 30, c2 = 100, c4 = 70;
    l.label(0, 7, suppliers ? "Liefererdaten:      " : "Kundendaten:      ", true);
    l.label(1, 7, suppliers ? "Lieferernummer:      " : "Kundennummer:      ");
    l.value(1, c1, shown(c, "PERSNR") + " " + shown(c, "KURZNAME"));
    l.label(2, 7, "Anschrift:    ");
    l.value(2, c1, shown(c, "ADR1") + "   ");
    l.value(3, c1, shown(c, "ADR2") + "   ");
    l.label(3, c4, "Zahlungsbedingungen:" + xb::kHardBlank + std::string(9, ' '), true);
    l.value(4, c1, shown(c, "ADR3") + "   ");
    l.label(4, c4, "Skonto 1:    ");
    // A period of 14 days and a rate of 2 show as "14 Tg   2.0%".
    l.value(4, c2,
            xb::str(numberOf(c, "SKZEIT1"), 2, 0) + " Tg   " + xb::str(numberOf(c, "SKSATZ1"), 3, 1) + "%      ");
    // Goes to the list directly because `value` has no way to set a colour.
    l.list.text(l.hzeil + 5, c1, shown(c, "PLZ") + " " + shown(c, "ORT") + "   ")
        .withFont(g<Workstation>().textfont1)
        .withColours(g<Workstation>().color1, std::nullopt);
    l.label(5, c4, "Ziel       : ");
    l.value(5, c2, xb::str(numberOf(c, "FALLZEIT"), 2, 0) + " Tg      ");
    l.value(6, c1, "Tel.: " + shown(c, "TELEFON") + "  Fax: " + shown(c, "FAX") + "   ");
    l.value(7, c1, "Funktelefon: " + shown(c, "FUNKTEL"));
}

// Fills rows 10 to 21 relative to `hzeil`; rows 17 and 19 are shared by a left and a right entry.
// Amounts and factors are formatted with the session's `dz`, so they follow the same setting
// throughout the block.
void jobBlock(Layout& l, dbf::WorkArea& j) {
    const double c1 = 30, c3 = 130, c4 = 70, factors = c4 + 15;
    auto amount = [&](const char* f, int art = 2) { return zahlstr(value(j, f), 6, art, 2, g<Session>().dz); };
    auto factor = [&](const char* f) { return zahlstr(value(j, f), 2, 0, 1, g<Session>().dz); };
    l.label(10, 7, "Auftragsdaten:      ", true);
    l.label(11, 7, "Auftrag ");
    l.value(11, c1, shown(j, "VORGANG") + "   ");
    l.label(12, 7, "Projekt ");
    l.value(12, c1, shown(j, "PROJEKT") + " " + shown(j, "PROJEKT2") + std::string(6, ' '));
    l.label(13, 7, "Lohnkosten     ");
    l.value(13, c1, amount("LKFIKO"));
    l.label(14, 7, "Minutenpreis    ");
    l.value(14, c1, zahlstr(value(j, "PMIN"), 6, 2, 1, g<Session>().dz));
    l.label(15, 7, "Währung     ");
    l.value(15, c1, shown(j, "WAEHRUNG") + "   ");
    l.label(16, 7, "Ust-Satz     ");
    l.value(16, c1, xb::str(numberOf(j, "USTZ"), 4, 1) + "    ");
    l.label(17, 7, "Auftragsvolumen     ");
    l.value(17, c1, amount("UMSATZ") + "   ");
    l.label(17, c4, "Faktor 1     ");
    l.value(17, factors, factor("FAKTOR1") + "    ");
    l.label(18, c4, "Faktor 2     ");
    l.value(18, factors, factor("FAKTOR2") + "    ");
    l.label(19, 7, "Sollumsatz      ");
    l.value(19, c1, amount("SUMSATZ") + "    ");
    l.label(19, c4, "Umsatz ohne Faktoren  ");
    l.value(19, c3, amount("OUMSATZ") + "   ");
    l.label(20, 7, "einheitlicher Zuschlag  ");
    l.value(20, c1, shown(j, "EF") + "   ");
    l.label(21, 7, "Faktor  ");
    l.value(21, c1, factor("KG") + "   ");
}

// Planner at the left, engineering office at the right, below the job block.
void addressBlocks(Layout& l, dbf::WorkArea& j) {
    // Expects `hzeil` to have been raised by 9 since the job block. With the start value 7 the job
    // block ends in row 7 + 21 = 28, and the headings here stand in row 16 + 14 = 30, leaving one
    // row free.
    const double c1 = 30, c3 = 130, c4 = 70;
    l.label(14, 7, "Planer/Architekt    ", true);
    l.label(14, c4, "Ingenieurbuero     ", true);
    // One screen row with both halves. A null field name next to a label means the line of
    // postcode and town, which is joined from two fields; a null `left` means that only the office
    // has an entry in this row.
    struct Line {
        const char* left;
        const char* planner;
        const char* right;
        const char* office;
    };
    // The order here is the order on the screen, one row for each entry.
    const Line lines[] = {
        {"Name       ", "PNAME", "Name      ", "BNAME"},
        {"Ort       ", nullptr, "Ort        ", nullptr},
        {"Strasse     ", "PSTRASSE", "Strasse     ", "BSTRASSE"},
        {"Telefon     ", "PTEL", "Telefon     ", "BTEL"},
        {"Telefax     ", "PFAX", "Telefax     ", "BFAX"},
        {"Mobilfon     ", "PMOBIL", "Mobilfon    ", "BMOBIL"},
        {nullptr, nullptr, "Sachbearb.   ", "BSACHBEARB"},
        {nullptr, nullptr, "Telefon     ", "BSACHTEL"},
    };
    double row = 15;
    for (const Line& ln : lines) {
        // The label is tested before the field name: the last two entries have a null `planner`
        // too and would otherwise print the planner's postcode and town again.
        if (ln.left) {
            l.label(row, 7, ln.left);
            const std::string planner = ln.planner ? shown(j, ln.planner) + "   "
                                                   : shown(j, "PPLZ") + " " + shown(j, "PORT") + "     ";
            l.value(row, c1, planner);
        }
        l.label(row, c4, ln.right);
        l.value(row, c3, (ln.office ? shown(j, ln.office) : shown(j, "BPLZ") + " " + shown(j, "BORT")) + "   ");
        ++row;
    }
}

// `frame` goes to `w_rahmtext1`, `title` to the window title in `browsetitel`.
struct DetailTexts {
    std::string frame, title;
};

// Expects the alias trimmed and in upper case, as `detail` passes it. An alias that is neither of
// the two named ones is shown as the archive.
DetailTexts textsOf(const std::string& alias, const std::string& persnr) {
    const std::string tail(8, ' ');
    if (alias == "PERSDAT") return {"Anzeige der Kundendetails Kunde " + persnr + tail, "Detailanzeige Kundendaten"};
    if (alias == "LIEFDAT")
        return {"Anzeige der Liefererdetails Lieferer " + persnr + tail, "Detailanzeige Liefererdaten"};
    return {"Anzeige der Kundendetails Archiv Kunde " + persnr + tail, "Detailanzeige Kundendaten Archiv"};
}

}  // namespace

bool detail() {
    LookupState& L = g<LookupState>();
    auto& ws = dbf::workspace();
    const int selealt = ws.selected();
    const int perskenn = g<Session>().faktart == "L" ? area::LIEFDAT : static_cast<int>(g<FrameState>().pselect);
    L.perskenn = perskenn;
    dbf::WorkArea& c = ws.select(perskenn);
    // A table that is not open shows no window; just the selection is put back.
    if (!c.used()) {
        ws.select(selealt);
        return true;
    }
    const int aktord = c.order();
    const std::string alias = xb::upper(xb::alltrim(c.alias()));
    // The old order is kept in `aktord` for the end; a table without an index is not switched.
    if (c.orderCount() > 0) c.setOrder(1);
    dbf::WorkArea& job = ws.area(area::VORDAT);
    // For the kinds in this list the person area already stands on the record to show; for the
    // others it is looked up from the job's PERSNR.
    if (!xb::contains("NBVSR", g<DocumentContext>().vor)) {
        const bool onJob = job.used() && !job.eof();
        // Without a job, or when its number is not found, the area is moved past its last record,
        // for example to 121 of 120. `readable` then answers false and the fields come out empty,
        // instead of showing an unrelated person.
        if (!(onJob && recordOfNumber(c, personNumber(g<Session>().faktart == "L"), valOf(shown(job, "PERSNR")))))
            c.goTo(c.recCount() + 1);
    }

    const DetailTexts t = textsOf(alias, shown(c, "PERSNR"));
    // These shared values come before the list: the layout takes `hzeil` from here, the reading at
    // the end `browsetitel` and `wnr`.
    g<Workstation>().w_rahmtext1 = t.frame;
    g<Session>().browsetitel = t.title;
    g<Workstation>().w_rahmtext2.clear();
    g<DialogState>().wnr = "H0705" + std::string(8, ' ') + xb::kHardBlank;
    g<PrintOptions>().hzeil = 7;
    g<Session>().c1 = 30;
    g<StartUp>().ovar = "ostatic1";

    ui::GetList list;
    frameTop(list);

    Layout layout{list, g<PrintOptions>().hzeil};
    customerBlock(layout, c, alias == "LIEFDAT");
    const bool withJob = g<RunState>().parentproc != 1;
    if (withJob) {
        // The print button passes the alias of the area current when it is pressed, so the job's
        // area has to be selected, not just read.
        ws.select(area::VORDAT);
        jobBlock(layout, job);
        // Raised in both places, because `layout` would otherwise go on with the old 7 and write
        // the addresses over the job block.
        g<PrintOptions>().hzeil += 9;
        layout.hzeil = g<PrintOptions>().hzeil;
        addressBlocks(layout, job);
    }

    // "F5 Druck": the job's detail sheet; without a job, the master-data sheet.
    auto druck = [withJob, perskenn](ui::Dialog&) {
        if (withJob) druckdetail(dbf::workspace().current().alias(), 0);
        else persdruck(perskenn);
    };
    const double row = g<Workstation>().wrow - 1 - g<Workstation>().vv, step = g<Workstation>().button1 + 3;
    okCancelButtons(list, row);
    list.button(row, 2 * step, "F5 Druck", druck, g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1);

    ui::ReadOptions o = dialogOptions();
    o.helpId = g<DialogState>().wnr;
    o.handler = [perskenn](const ui::Event& e, ui::Dialog&, ui::Item*) {
        if (e.kind != ui::KeyboardEvent || e.mp1 != ui::key::fn(5)) return 1;
        persdruck(perskenn);
        return ui::Swallow;
    };
    ui::read(list, g<Session>().browsetitel, o);

    // The person area is selected by number again, since printing may have changed the selection.
    // The caller's area comes last so that it stays selected.
    dbf::WorkArea& back = ws.select(perskenn);
    back.setOrder(aktord);
    ws.select(selealt);
    return true;
}

}  // namespace veq
