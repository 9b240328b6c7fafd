#include "print/billedwage.h"

#include "print/walk.h"
#include "print/walkroutines.h"
#include "xb/text.h"

namespace veq {

namespace {

// The share of its wage a balancing line bills: its amount with the target sum's difference
// over its amount without it, where the difference takes from the total; a difference
// adding to the total adds no wage.
double balancedShare(const DocLine& l, const LineAmount& a, const WalkInput& in) {
    if (xb::upper(xb::alltrim(l.GA)) != "R" || in.sumsatz == 0 || in.sdopp != 2 || in.m_diff >= 0) return 1;
    const double without = a.amount - in.m_diff;
    return without != 0 ? a.amount / without : 1;
}

}  // namespace

std::vector<double> billedWages(const Document& d, const std::vector<LineAmount>& amounts, const WalkInput& in) {
    const TitleModel titles = titleModel(d);
    std::vector<double> wages(d.lines.size(), 0.0);
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DocLine& l = d.lines[i];
        const LineAmount& a = amounts[i];
        if (!a.billed || !markPass(in, l)) continue;
        wages[i] = l.APOS != 0 && isKey(l.ARTSCH, "ZULAGE")
                       ? grunde(surchargeRange(d, titles, amounts, i, in).wage * l.MIN / 100)
                       : grunde(a.quantity * a.wage / a.per * balancedShare(l, a, in));
    }
    return wages;
}

}  // namespace veq
