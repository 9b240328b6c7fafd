/*
 * Prints the catalogue entries that have a usable form file, optionally for one list type.
 * formlist() first lets markPresentForms() renew the marks, since copyEntries() picks by DATEIEX
 * and does not look at the files itself. The chosen rows go into a separate list table, which the
 * print form then reads.
 */
#include "masters/formlist.h"

#include <string>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/formkatalog.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/printoptions.h"
#include "state/workstation.h"
#include "tables/stamsatz.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kFormListTable = "PFORMLIST";

bool typeAsked(std::string& artdf) {
    const Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ui::GetList list;
    frameTop(list);
    list.text(10, 5, "Druck einer Formularart");
    list.get(10 + w.hz, 40, ui::anchor(artdf, "artdf"), "!!").withValid([&artdf] {
        // Two blanks stand in for the earlier value, so cancelling the legend leaves the field
        // blank, which means all lists. artzeige() may have changed artdf while this dialog is
        // running, hence the refresh after it.
        artzeige(artdf, "  ", true);
        refreshRunning();
        return true;
    });
    list.text(10, 50, "(Leer = alle Listen)");
    frameButtons(list);
    return ReadGui(list, ds.titelzeile) && !ds.esca;
}


// The entries whose file is there and, unless all are asked for, of the list type, in
// name order.
void copyEntries(dbf::WorkArea& cat, const std::string& artdf) {
    dbf::WorkArea& out = dbf::workspace().area(area::PRINT_LINES);
    // Expects artdf padded to two characters, as formlist() does; a bare "A" would not match here.
    const bool all = artdf == "A " || xb::alltrim(artdf).empty();
    cat.setOrder(1);
    for (cat.goTop(); !cat.eof(); cat.skip(1)) {
        if (fieldText(cat, "DATEIEX") != "J") continue;
        if (!all && fieldText(cat, "ART") != artdf) continue;
        out.appendBlank();
        for (int k = 1; k <= cat.fieldCount(); ++k) {
            const std::string field = cat.fieldName(k);
            // Fields are matched by name, so a catalogue field the list table lacks is skipped.
            if (out.hasField(field)) out.fieldPut(field, cat.fieldGet(k));
        }
    }
    out.close();
}

}  // namespace

void formlist() {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Prüfung und Druck der Formularliste";
    w.w_rahmtext2.clear();
    if (!openFormCatalogue()) return;
    dbf::WorkArea& cat = dbf::workspace().area(area::RRWFORM);
    // The check sees every entry, whatever an earlier function left on the area; the
    // area is closed at the end, so nothing of this run stays on it.
    struct CloseCatalogue {
        dbf::WorkArea& a;
        ~CloseCatalogue() { a.close(); }
    } closeAtEnd{cat};
    // Has to be set before the marks are renewed and the entries copied: both loops walk what this
    // filter shows, so deleted entries are neither marked nor printed.
    cat.setFilter(".not. dele()");
    cat.setOrder(1);
    markPresentForms(cat);

    ds.esca = false;
    ds.wnr = "H0980";
    std::string artdf = "  ";
    if (!typeAsked(artdf)) {
        ds.esca = true;
        return;
    }
    artdf = xb::padr(xb::left(artdf, 2), 2);
    if (!freshListTable(area::PRINT_LINES, kFormListTable, st35())) return;
    copyEntries(cat, artdf);
    // Catalogue and list table are both closed before printing starts; the guard above covers the
    // earlier ways out, such as a cancelled dialog.
    cat.close();
    PrintOptions& po = g<PrintOptions>();
    po.ctarget = "Formularliste";
    po.cbetreff = po.ctarget;
    rrdruck1("formlist", std::string("R"));
}

}  // namespace veq
