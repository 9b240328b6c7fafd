// The printed list of a range of discount groups, each with the calculation factor of
// the calculation group of the same code, over PRG with the form "rgdru".
#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/groupwahl.h"
#include "lookup/worktables.h"
#include "masters/groupwrite.h"
#include "masters/masterkit.h"
#include "masters/masterlist.h"
#include "masters/rggroups.h"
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

const WorkTable& prg() {
    // Built at the first call and kept, so the returned reference stays valid.
    static const WorkTable t{"PRG", prgstruct(), {}};
    return t;
}

// A supplier's short code alone: the end then takes every code that begins with it.
bool supplierOnly(const std::string& code) { return xb::blank(xb::substr(code, 3, 4)); }

std::string discountGroupRangeText(const std::string& start, const std::string& end) {
    // The start alone decides, in step with inRgRange, which takes every code when the start is
    // blank. A range from AB1 to AB9 reads "Rabattgruppe AB1 bis AB9".
    if (xb::blank(start)) return "alle Rabattgruppen";
    return "Rabattgruppe " + xb::alltrim(start) + " bis " + xb::alltrim(end);
}

bool rangeConfirmed(RgRange& r) {
    Workstation& w = g<Workstation>();
    ui::GetList gl;
    frameTop(gl);
    // The returned rule runs later, while the dialog is being read, so it holds references to r
    // and to one of its bounds. Both belong to the caller and outlive the dialog; var points to a
    // literal.
    auto rule = [&r](std::string& field, const char* var) {
        // A blank bound is no bound (the list from the first group, or to the last): it
        // opens no picker.
        return [&r, &field, var] {
            if (xb::blank(field)) return true;
            rgsuch2(field, var, r);
            refreshRunning();
            return true;
        };
    };
    gl.text(10, 5, "Druck von Rabattgruppe");
    gl.get(10 + w.hz, 30, ui::anchor(r.rgdf1, "rgdf1"), "!!!!!!").withValid(rule(r.rgdf1, "1"));
    gl.text(10, 50, "bis Rabattgruppe");
    gl.get(10 + w.hz, 70, ui::anchor(r.rgdf2, "rgdf2"), "!!!!!!").withValid(rule(r.rgdf2, "2"));
    frameButtons(gl);
    return ReadGui(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

}  // namespace

// Returns true on every path, so a field rule built on it never holds the user in the field. What
// it finds out goes into r, and a code that is neither known nor replaced by a pick stays as
// typed.
bool rgsuch2(const std::string& rgdfs, const std::string& rgvar, RgRange& r) {
    const KeepSelected keep;
    dbf::WorkArea& rg = dbf::workspace().select(area::RG);
    // Two characters stand for all groups of a supplier and need no record of their own. As the
    // start they also become the end: "AB" sets rgdf2 to AB and four blanks, which inRgRange reads
    // as every code beginning with AB.
    if (xb::len(xb::alltrim(rgdfs)) == 2) {
        if (rgvar == "1") r.rgdf2 = xb::padr(rgdfs, 6);
        return true;
    }
    // Copied before r is changed, because rgdfs is usually a reference to one of the bounds in r.
    const std::string code = xb::padr(rgdfs, 6);
    if (seekGroup(rg, "RG", code)) return true;
    // The soft seek puts RG on the next higher code when the typed one doesn't exist, before the
    // picker opens.
    rg.seek(xb::Value(code), true);
    std::string chosen;
    double satz = 0;
    if (!rgwahl(chosen, satz, code)) return true;
    // A pick always sets the end, and for the start field it sets both bounds, so the range first
    // covers just the picked group. The end field, entered afterwards, can widen it.
    r.rgdf2 = chosen;
    r.rgbezdf = fieldText(rg, "RGBEZ");
    if (rgvar == "1") r.rgdf1 = chosen;
    return true;
}

// Codes are compared as text padded to six characters. With the end AB, the code AB9999 is in the
// range because it begins with AB, though it sorts after AB and four blanks; AA0001 is in because
// it sorts before, and AC0001 is out. A blank end would let every code from the start on through,
// which rgdru rules out by filling it.
bool inRgRange(const std::string& code, const std::string& start, const std::string& end) {
    const std::string c = xb::padr(code, 6);
    if (xb::blank(start)) return true;
    if (c < xb::padr(start, 6)) return false;
    if (supplierOnly(end)) return c.starts_with(xb::alltrim(end)) || c < xb::padr(end, 6);
    return c <= xb::padr(end, 6);
}

bool prgdru(const std::string& p_rg, double p_rgsatz, const std::string& p_rgbez, const xb::Date& p_datum,
            std::optional<double> p_kgdf, const std::string& kopf, const std::string& bereich) {
    const KeepSelected keep;
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    out.appendBlank();
    out.fieldPut("RG", xb::Value(p_rg));
    out.fieldPut("RGSATZ", xb::Value(p_rgsatz, 4));
    out.fieldPut("RGBEZ", xb::Value(p_rgbez));
    out.fieldPut("DATUM", xb::Value(p_datum));
    // A missing calculation group is stored as factor 0, and KGDA is what tells it apart from a
    // group whose factor really is 0.
    out.fieldPut("KGDF", xb::Value(p_kgdf.value_or(0), 4));
    out.fieldPut("KGDA", xb::Value(p_kgdf.has_value()));
    out.fieldPut("KOPF", xb::Value(kopf));
    out.fieldPut("BEREICH", xb::Value(bereich));
    return true;
}

void rgdru() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    w.w_rahmtext1 = "Druck einer selektierten Rabatt- und Kalkulationsgruppenliste";
    w.w_rahmtext2.clear();
    if (!openGroupTables()) return;
    // From here every return closes the list table and leaves RG selected, whether the user
    // cancelled, the table didn't open or the list was printed.
    struct AtEnd {
        ~AtEnd() {
            dbf::workspace().area(area::PRINT_LINES).close();
            dbf::workspace().select(area::RG);
        }
    } atEnd;
    RgRange r;
    ds.wnr = "H0310";
    ds.titelzeile = "Rabattgruppendruck";
    ds.esca = false;
    if (!rangeConfirmed(r)) {
        ds.esca = true;
        return;
    }
    // A start without an end becomes both bounds: AB12 alone lists just AB12. This has to come
    // before the range text and the loop, which both read the end.
    if (!xb::blank(r.rgdf1) && xb::blank(r.rgdf2)) r.rgdf2 = r.rgdf1;
    if (!openListTable(prg())) return;
    const std::string kopf = letterheadLine(), bereich = discountGroupRangeText(r.rgdf1, r.rgdf2);
    dbf::WorkArea& rg = dbf::workspace().select(area::RG);
    dbf::WorkArea& kg = dbf::workspace().area(area::KG);
    if (xb::blank(r.rgdf1)) rg.goTop();
    else rg.seek(xb::Value(xb::padr(r.rgdf1, 6)), true);
    // The loop stops at the first code outside the range, so it relies on RG being read in code
    // order. KG is searched through its own area and never moves RG.
    for (; !rg.eof() && inRgRange(rg.fieldGet("RG").text(), r.rgdf1, r.rgdf2); rg.skip(1)) {
        const std::string code = rg.fieldGet("RG").text();
        const std::optional<double> factor =
            seekGroup(kg, "KG", code) ? std::optional<double>(fieldNumber(kg, "KGSATZ")) : std::nullopt;
        prgdru(code, fieldNumber(rg, "RGSATZ"), fieldText(rg, "RGBEZ"), rg.fieldGet("DATUM").date(), factor, kopf,
               bereich);
    }
    ds.wnr = "H0311";
    dbf::workspace().select(area::PRINT_LINES);
    if (!leerpruefe()) return;
    dbf::workspace().area(area::PRINT_LINES).close();
    PrintOptions& po = g<PrintOptions>();
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = "Rabattgruppen";
    po.cbetreff = "Rabattgruppen";
    rrdruck("rgdru", "R");
}

}  // namespace veq
