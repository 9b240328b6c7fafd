/*
 * Finds and picks long texts in LANGTEXT for the entry and deletion dialogs. Exact access goes
 * through seekLongText, which pads the key and confirms the record with ofLongText; the browse
 * instead starts near what was typed and returns the chosen row through its reference parameters.
 * Both select LANGTEXT in order 1 and leave it selected, so a caller that needs its own area must
 * keep it.
 */
#include "masters/ltextsuch.h"

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "lookup/liefsuch.h"
#include "lookup/perssuches.h"
#include "lookup/pickwindow.h"
#include "masters/masterkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/text.h"

namespace veq {

namespace {

// Padded to the fixed widths of the key: "A" and "123" give "A", a blank, "123" and five blanks.
std::string textKey(const std::string& lkz, const std::string& ltnr) { return xb::padr(lkz, 2) + xb::padr(ltnr, 8); }

dbf::WorkArea& longTexts() {
    dbf::WorkArea& lt = dbf::workspace().select(area::LANGTEXT);
    lt.setOrder(1);
    return lt;
}

}  // namespace

bool supplierCode(std::string& lkz) {
    SupplierFields f;
    f.lkz = xb::padr(lkz, 2);
    lkzsuch(f);
    lkz = xb::padr(f.lkz, 2);
    // The dialogs read a set `esca` as their own cancel, so one left by the supplier browse must
    // not remain.
    g<DialogState>().esca = false;
    refreshRunning();
    return true;
}

bool ofLongText(const std::string& lkz, const std::string& ltnr) {
    const dbf::WorkArea& lt = dbf::workspace().area(area::LANGTEXT);
    // At the end of the table there is no current line, so that is tested before the fields are
    // read.
    return !lt.eof() && fieldText(lt, "LIEFERER") == xb::padr(lkz, 2) &&
           xb::eq(fieldText(lt, "LTNR"), xb::padr(ltnr, 8));
}

bool seekLongText(const std::string& lkz, const std::string& ltnr) {
    dbf::WorkArea& lt = longTexts();
    return lt.seek(xb::Value(textKey(lkz, ltnr))) && ofLongText(lkz, ltnr);
}

bool ltextsuch(std::string& lkz, std::string& artschdf) {
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    dbf::WorkArea& lt = longTexts();
    // The search box asks a long-text number, whatever the supplier browse left.
    s.stype = "LT";
    s.lkz = lkz;
    s.browsetitel = "Anzeige der Langtexte" + xb::replicate(xb::kHardBlank, 3);
    d.titelzeile = "Auswahl des Langtextes    ";
    d.wnr = "H0064";
    d.wnr9 = d.wnr;
    d.esca = false;
    // Taken before the seek moves the table, so that a cancelled browse can return to the former
    // row.
    TablePlace before(lt);
    // A soft seek: "AB" and "12" look for "AB12" and, without a match, stop at the next higher
    // key. Past the last key the browse starts at the top.
    lt.seek(xb::Value(xb::alltrim(lkz) + xb::alltrim(artschdf)), true);
    if (lt.eof()) lt.goTop();

    PickWindow win;
    win.texts.push_back({1, 2, s.browsetitel, false, true});
    win.texts.push_back({1, 120, d.wnr + xb::kHardBlank + xb::kHardBlank, false, false});
    win.source = pickSource(lt, {{"LT-Nr", "LTNR", 8},
                                 {"Lieferer", "LIEFERER", 2},
                                 {"ZNR", "ZNR", 2},
                                 {"Langtext", "LTEXT", 40},
                                 {"Datum", "DATUM", 10}});
    win.rows = w.wrow - 6;
    win.buttons = {okButton(), cancelButton(), searchButton()};
    win.hotKeys = {helpKey()};
    win.handler = MyHandler;
    // In an empty table even OK chooses nothing.
    const bool ok = runPickWindow(win, d.titelzeile) && !lt.eof();
    d.esca = false;  // a cancelled browse chooses nothing; the calling dialog goes on
    lt.setOrder(1);
    if (!ok) {
        before.restore();
        return false;
    }
    artschdf = xb::padr(fieldText(lt, "LTNR"), 8);
    lkz = fieldText(lt, "LIEFERER");
    s.lkz = lkz;
    return true;
}

bool ltextsuch1(std::string& lkz, std::string& artschdf) {
    if (seekLongText(lkz, artschdf)) return true;
    return ltextsuch(lkz, artschdf);
}

}  // namespace veq
