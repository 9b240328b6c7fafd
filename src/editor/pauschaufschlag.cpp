#include "editor/pauschaufschlag.h"

#include <array>
#include <string_view>

#include "common/maskline.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Lines that carry no price of their own.
constexpr std::array<std::string_view, 3> unpriced = {"INSGEMEIN", "DIMTEXT", "TEXTZEILE"};

bool priced(const std::string& artsch) {
    for (std::string_view w : unpriced)
        if (xb::eq(xb::rtrim(artsch), w)) return false;
    return true;
}

}  // namespace

void applyFlatFactor(double factor) {
    dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    const bool hasKF = doc.hasField("KF");
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        if (!priced(fieldText(doc, "ARTSCH"))) continue;
        MaskLine line(doc);
        // From the net price of the line's price unit, so that a line priced per 100
        // keeps its precision.
        const UnitPrice net = lineNetPrice(line);
        if (net.price == 0) continue;
        putLinePrices(line, net.per, net.ofOne(), net.ofOne() * factor);
        line.flush();
        // The line's own factor follows, so that its value mask keeps the new price.
        if (hasKF) doc.fieldPut("KF", xb::Value(factor, 4));
    }
    doc.commit();
    doc.goTop();
}

bool pauschaufschlag() {
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    if (!doc.used()) return true;
    doc.goTop();
    DialogState& ds = g<DialogState>();
    ds.titelzeile = "Pauschalter Aufschlagsfaktor";
    double paufschlag = 1.0;
    ui::GetList gl;
    gl.text(1, 60, "H10181");
    gl.text(3, 5, "Pauschaler Aufschlagsfaktor");
    gl.get(3 + g<Workstation>().hz, 40, ui::anchor(paufschlag, "paufschlag", 2), "9.99").withValid([&paufschlag] {
        return paufschlag > 0 && paufschlag < 10;
    });
    const bool ok = ReadGuiOK(gl, ds.titelzeile);
    if (ok && !ds.esca) applyFlatFactor(paufschlag);
    doc.goTop();
    return true;
}

}  // namespace veq
