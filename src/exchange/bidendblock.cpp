#include "exchange/bidendblock.h"

#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {

namespace {

std::string amountText(double v) { return xb::strtran(xb::alltrim(xb::str(v, 20, 2)), ".", ","); }

// The label the paper prints for the line: a negative percentage takes from the total.
std::string labelOf(const EndBlockLine& e, const WalkInput& t) {
    const bool less = e.percent < 0;
    if (e.kind == "INSGEMEIN") return xb::alltrim(less ? t.masktex22 : t.masktex21);
    if (e.kind == "PROJEKT") return xb::alltrim(less ? t.masktex24 : t.masktex23);
    return xb::alltrim(less ? t.masktex26 : t.masktex27);
}

}  // namespace

BidEndBlock bidEndBlock(const Document& d, const DocumentAmounts& amounts, const WalkInput& labels) {
    BidEndBlock b;
    for (const EndBlockLine& e : amounts.endBlock) {
        if (xb::round(e.amount, 2) == 0) continue;
        const std::string at =
            e.line < d.lines.size() ? " (Zeile " + xb::alltrim(xb::str(d.lines[e.line].APOS, 6, 0)) + ")" : "";
        b.lines.push_back(labelOf(e, labels) + " " + amountText(e.percent) + " %" + at + ": " + amountText(e.amount) +
                          " EUR");
    }
    const double change = xb::round(amounts.net - amounts.positions, 2);
    // Lines that cancel each other leave the positions' total the paper's.
    if (change == 0) b.lines.clear();
    b.discount = change < 0 ? -change : 0;
    b.surcharge = change > 0;
    return b;
}

}  // namespace veq::gaeb
