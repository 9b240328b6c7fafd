#include "common/vormask4.h"

#include "dbf/workspace.h"
#include "state/areas.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Whole cents as the mask shows them: INT(x * 100 + 0.5 * rund) / 100.
double cents(double x, int rund) { return xb::intPart(x * 100 + 0.5 * rund) / 100; }

double numberField(dbf::WorkArea& a, const char* name) {
    if (!a.used() || !a.hasField(name) || a.eof()) return 0;
    xb::Value v = a.fieldGet(name);
    return v.isNumber() ? v.number() : 0;
}

bool wageLine(dbf::WorkArea& line) {
    if (!line.used() || !line.hasField("GA") || line.eof()) return false;
    xb::Value v = line.fieldGet("GA");
    return v.isText() && xb::alltrim(xb::upper(v.text())) == "L";
}

}  // namespace

bool rundeneu(Wertmaske& m) {
    dbf::Workspace& ws = dbf::workspace();
    const double wage = wageLine(ws.current()) ? numberField(ws.area(area::ARTIKEL), "LPREIS")
                                               : m.mindf * m.pmindf;
    m.rundzahl2 = cents(wage, m.rund);
    m.rundzahl3 = cents(m.bpreisdf + m.mindf * m.pmindf, m.rund);
    m.rundzahl4 = cents(m.bpnormal + m.min * m.pmindf, m.rund);
    return true;
}

}  // namespace veq
