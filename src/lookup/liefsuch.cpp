/*
 * Checks supplier codes against the supplier master and falls back to a browse when a code is
 * blank or not stored. lkzsuch and liefsuch both remember the table's place, switch to code order
 * and look the code up; if that fails, liefwahl runs the browse from where the table then stands.
 * The two differ in what they hand back: lkzsuch fills the supplier variables, liefsuch answers
 * the code and can write it into the caller's record. The outcome of a browse also shows in
 * `esca`.
 */
#include "lookup/liefsuch.h"

#include <memory>

#include "common/workareas.h"
#include "data/guards.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/pickerservices.h"
#include "lookup/pickwindow.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kCodeOrder = 4;
// lkzsuch compares with exactly these two blanks, the value SupplierFields starts with.
const std::string kBlankCode = "  ";

// Easy to mix up: `lnummer` comes from PERSNR, `knummer` from LNR.
void takeSupplier(const dbf::WorkArea& liefdat, SupplierFields& f) {
    f.lkz = fieldText(liefdat, "LI");
    f.kurzname = fieldText(liefdat, "KURZNAME");
    f.liefname = fieldText(liefdat, "ADR1");
    f.lnummer = fieldText(liefdat, "PERSNR");
    f.knummer = fieldText(liefdat, "LNR");
}

dbf::WorkArea& suppliersByCode() {
    dbf::WorkArea& liefdat = selectArea(area::LIEFDAT);
    liefdat.setOrder(kCodeOrder);
    return liefdat;
}

}  // namespace

std::optional<std::string> liefwahl(SupplierFields& f) {
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    s.suchstring = std::string();
    d.wnr = xb::padr("H0602", 8);
    dbf::WorkArea& liefdat = selectArea(area::LIEFDAT);
    // Remembers where the browse starts; the callers hold an earlier place of their own, from
    // before their lookup moved the table.
    TablePlace before(liefdat);
    s.browsetitel = "Auswahl der Lieferer aus der Liefererdatei";
    d.esca = false;
    g<FrameState>().wrow1 = g<Workstation>().wrow - 6;
    s.stype = "L1";
    g<FrameState>().ctitle = "Auswahl des Lieferers für diese Eingabe";

    PickWindow w;
    pickHeading(w, s.browsetitel, 2, 120, "\u00a0\u00a0\u00a0", true);
    w.source = pickSource(liefdat, {{"KZ", "LI", 2},
                                    {"Liefererkurzname", "KURZNAME", 15},
                                    {"L-Nr.", "PERSNR", 25},
                                    {"Liefereradresse", "ADR1", 20},
                                    {"Ort", "ORT", 20}});
    w.rows = g<FrameState>().wrow1;
    const double step = g<Workstation>().button1 + 3;
    PickButton search = searchButton();
    // The search button stands apart from the others: with button1 = 10 the step is 13 and the
    // column 65.
    search.col = step * 5;
    w.buttons = {okButton(), cancelButton(), helpButton(), search};
    w.hotKeys = {helpKey()};
    w.handler = pickerServices().MyHandler;
    if (!runPickWindow(w, g<FrameState>().ctitle)) {
        before.restore();
        d.esca = true;
        return std::nullopt;
    }
    // Cleared again because something run inside the window may have set it since; otherwise an OK
    // could look like a cancel to the caller.
    d.esca = false;
    takeSupplier(liefdat, f);
    return f.lkz;
}

void lkzsuch(SupplierFields& f) {
    KeepSelected keep;
    // Taken before suppliersByCode changes the order, so that a cancel brings back the table as
    // the caller left it.
    TablePlace before(dbf::workspace().area(area::LIEFDAT));
    dbf::WorkArea& liefdat = suppliersByCode();
    const bool found = positionBrowse(liefdat, xb::Value(f.lkz));
    g<DialogState>().esca = false;
    // A blank code goes to the browse even if a record with a blank code was found.
    if (found && f.lkz != kBlankCode)
        takeSupplier(liefdat, f);
    else if (!liefwahl(f)) {
        before.restore();
        return;
    }
    liefdat.setOrder(1);
}

void lkzsuch1(SupplierFields& f) {
    if (f.lkz != kBlankCode) lkzsuch(f);
}

std::optional<std::string> liefsuch(std::string_view liefdf, SupplierFields& f,
                                    std::map<std::string, xb::Value>* record) {
    // Leaves before anything is touched, so `esca` keeps its earlier value here.
    if (!record && xb::blank(liefdf)) return std::nullopt;
    KeepSelected keep;
    TablePlace before(dbf::workspace().area(area::LIEFDAT));
    dbf::WorkArea& liefdat = suppliersByCode();
    const bool found = positionBrowse(liefdat, xb::Value(std::string(liefdf)));
    g<DialogState>().esca = false;
    if (found && !xb::blank(liefdf)) {
        f.liefname = fieldText(liefdat, "ADR1");
        // A direct hit and a cancelled browse both answer none; `esca` tells them apart, off here
        // and on after the cancel.
        return std::nullopt;
    }
    positionBrowse(liefdat, xb::Value(xb::alltrim(liefdf)));
    // The browse fills the supplier's variables; the caller's own code stays as it was.
    const std::string code = f.lkz;
    const std::optional<std::string> chosen = liefwahl(f);
    f.lkz = code;
    if (!chosen) {
        before.restore();
        return std::nullopt;
    }
    f.lieferdf = f.clkz = *chosen;
    // The field must already exist, because the assignment by key would otherwise add LIEFERER to
    // the buffer.
    if (record && !f.keyq && record->count("LIEFERER")) (*record)["LIEFERER"] = xb::Value(*chosen);
    return chosen;
}

}  // namespace veq
