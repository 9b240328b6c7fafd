/*
 * Derives the rounded per-unit sums of a value mask from its unrounded working values and the kind
 * of the current line.
 */
#include "common/vormask4.h"

#include "common/maskline.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

bool wageLine() { return xb::alltrim(xb::upper(lineText("GA"))) == "L"; }

double articleListPrice() {
    dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
    if (!a.used() || !a.hasField("LPREIS")) return 0;
    return fieldNumber(a, "LPREIS");
}

}  // namespace

double cents(double x) { return xb::round(x, 2); }

bool rundeneu(Wertmaske& m) {
    m.rundzahl2 = cents(wageLine() ? articleListPrice() : m.mindf * m.pmindf);
    // Rounded only after adding: 1.004 + 2 * 0.502 gives 2.01, while parts rounded first would
    // give 2.00.
    m.rundzahl3 = cents(m.bpreisdf + m.mindf * m.pmindf);
    m.rundzahl4 = cents(m.bpnormal + m.min * m.pmindf);
    return true;
}

}  // namespace veq
