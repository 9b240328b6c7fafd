#include "print/billedwage.h"

#include "print/walk.h"
#include "print/walkroutines.h"
#include "xb/text.h"

namespace veq {

namespace {

bool balancing(const DocLine& l, const WalkInput& in) {
    return xb::upper(xb::alltrim(l.GA)) == "R" && in.sumsatz != 0 && in.sdopp == 2;
}

// The share of its wage a balancing line bills: its amount with the target sum's difference
// over its amount without it, where the difference takes from the total; a difference
// adding to the total adds no wage.
double balancedShare(const DocLine& l, const LineAmount& a, const WalkInput& in) {
    if (!balancing(l, in) || in.m_diff >= 0) return 1;
    const double without = a.amount - in.m_diff;
    return without != 0 ? a.amount / without : 1;
}

}  // namespace

std::vector<double> billedWages(const Document& d, const std::vector<LineAmount>& amounts, const WalkInput& in) {
    const TitleModel titles = titleModel(d);
    std::vector<double> wages(d.lines.size(), 0.0);
    double wage = 0, amount = 0;  // of the lines the paper sums
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DocLine& l = d.lines[i];
        const LineAmount& a = amounts[i];
        if (!a.billed || !markPass(in, l)) continue;
        wages[i] = l.APOS != 0 && isKey(l.ARTSCH, "ZULAGE")
                       ? grunde(surchargeRange(d, titles, amounts, i, in).wage * l.MIN / 100)
                       : grunde(a.quantity * a.wage / a.per * balancedShare(l, a, in));
        wage += wages[i];
        amount += a.amount;
    }
    // A target sum that takes the balancing line below nothing takes the rest from the
    // other lines, as a discount on them: their wage by its share of what they bill, so
    // that the labour costs never exceed what the lines bill.
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const LineAmount& a = amounts[i];
        if (!a.billed || !markPass(in, d.lines[i]) || !balancing(d.lines[i], in) || a.amount >= 0) continue;
        const double others = amount - a.amount;
        if (others > 0) wages[i] = grunde(a.amount * (wage - wages[i]) / others);
    }
    return wages;
}

}  // namespace veq
