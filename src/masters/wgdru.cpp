// The printed list of a range of product groups over PWG with the form "wgdru".
#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/wgsuche.h"
#include "lookup/worktables.h"
#include "masters/wggroups.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/printoptions.h"
#include "state/workstation.h"
#include "tables/artikellayouts.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// Built on the first call and kept, so the returned reference stays valid.
const WorkTable& pwg() {
    static const WorkTable t{"PWG", pwgstruct(), {}};
    return t;
}

// Expects trimmed bounds, since a bound of blanks would not count as empty. An empty lower bound
// with "AB" above gives "Warengruppe Anfang bis AB".
std::string productGroupRangeText(const std::string& lo, const std::string& hi) {
    if (lo.empty() && hi.empty()) return "alle Warengruppen";
    return "Warengruppe " + (lo.empty() ? std::string("Anfang") : lo) + " bis " + (hi.empty() ? std::string("Ende") : hi);
}

bool rangeConfirmed(GroupFields& f) {
    Workstation& w = g<Workstation>();
    ui::GetList gl;
    frameTop(gl);
    // Builds the check for one bound. The inner function keeps references to the field and to `f`,
    // so both must live until ReadGui returns.
    auto rule = [&f](std::string& field, const char* var) {
        // A blank bound is no bound: it opens no picker.
        return [&f, &field, var] {
            if (xb::alltrim(field).empty()) return true;
            wgsuche2(field, var, f);
            refreshRunning();
            return true;
        };
    };
    gl.text(10, 5, "Druck von Warengruppe");
    gl.get(10 + w.hz, 30, ui::anchor(f.wgdf1, "wgdf1"), "!!!!!").withValid(rule(f.wgdf1, "1"));
    gl.text(10, 50, "bis Warengruppe");
    gl.get(10 + w.hz, 70, ui::anchor(f.wgdf2, "wgdf2"), "!!!!!").withValid(rule(f.wgdf2, "2"));
    frameButtons(gl);
    return ReadGui(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

// Trims both bounds and swaps them when entered the wrong way round: "MN5" to "AB1" becomes "AB1"
// to "MN5". An empty upper bound means no end and is not swapped.
void orderBounds(std::string& lo, std::string& hi) {
    lo = xb::alltrim(lo);
    hi = xb::alltrim(hi);
    if (!hi.empty() && lo > hi) std::swap(lo, hi);
}

}  // namespace

// The bounds are taken by value, so trimming and swapping them does not reach the caller.
bool inWgRange(const std::string& key, std::string lo, std::string hi) {
    orderBounds(lo, hi);
    const std::string k = xb::rtrim(key);
    if (k < lo) return false;
    // An upper bound also takes in the keys that begin with it: "AB12" sorts after "AB" but
    // belongs to a range ending at "AB".
    return hi.empty() || k <= hi || k.starts_with(hi);
}

bool pwgdru(const std::string& p_wg, const std::string& p_lieferer, const std::string& p_wgbez,
            const xb::Date& p_datum, const std::string& kopf, const std::string& bereich) {
    // Selects the caller's area again on return; wgdru is in the middle of its walk over WG when
    // it calls this.
    const KeepSelected keep;
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    out.appendBlank();
    out.fieldPut("WG", xb::Value(p_wg));
    out.fieldPut("LIEFERER", xb::Value(p_lieferer));
    out.fieldPut("WGBEZ", xb::Value(p_wgbez));
    out.fieldPut("DATUM", xb::Value(p_datum));
    out.fieldPut("KOPF", xb::Value(kopf));
    out.fieldPut("BEREICH", xb::Value(bereich));
    return true;
}

void wgdru(const CancelToken& cancelled) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    w.w_rahmtext1 = "Druck einer selektierten Warengruppenliste";
    w.w_rahmtext2.clear();
    // Runs on every way out, including a cancel or an empty list, and leaves WG selected.
    struct AtEnd {
        ~AtEnd() {
            dbf::workspace().area(area::PRINT_LINES).close();
            dbf::workspace().select(area::WG);
        }
    } atEnd;
    dbf::WorkArea& wg = dbf::workspace().select(area::WG);
    GroupFields f;
    ds.esca = false;
    ds.wnr = "H0210";
    ds.titelzeile = "Warengruppendruck";
    if (!rangeConfirmed(f)) {
        ds.esca = true;
        return;
    }
    std::string lo = f.wgdf1, hi = f.wgdf2;
    // Ordered here as well, because the seek and the range text below need the trimmed bounds in
    // their right order.
    orderBounds(lo, hi);
    if (!openListTable(pwg())) return;
    const std::string kopf = letterheadLine(), bereich = productGroupRangeText(lo, hi);
    dbf::workspace().select(area::WG);
    // The soft seek stops at the next greater key when the lower bound itself is no group, so the
    // walk starts at the first group in range.
    if (lo.empty()) wg.goTop();
    else wg.seek(xb::Value(lo), true);
    // Ends at the first key outside the range, which relies on WG being in key order.
    for (; !wg.eof() && inWgRange(wg.fieldGet("WG").text(), lo, hi); wg.skip(1)) {
        pwgdru(wg.fieldGet("WG").text(), wg.fieldGet("LIEFERER").text(), fieldText(wg, "WGBEZ"),
               wg.fieldGet("DATUM").date(), kopf, bereich);
        if (cancelled && cancelled()) return;
    }
    dbf::workspace().select(area::PRINT_LINES);
    // The check works on the selected table, hence the select just before it.
    if (!leerpruefe()) return;
    dbf::workspace().area(area::PRINT_LINES).close();
    PrintOptions& po = g<PrintOptions>();
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = "Warengruppen";
    po.cbetreff = po.ctarget;
    rrdruck1("wgdru", std::string("R"));
}

}  // namespace veq
