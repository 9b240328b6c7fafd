#include "print/billedwage.h"

#include "print/walk.h"
#include "print/walkroutines.h"

namespace veq {

std::vector<double> billedWages(const Document& d, const std::vector<LineAmount>& amounts, const WalkInput& in) {
    const TitleModel titles = titleModel(d);
    std::vector<double> wages(d.lines.size(), 0.0);
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DocLine& l = d.lines[i];
        const LineAmount& a = amounts[i];
        if (!a.billed || !markPass(in, l)) continue;
        wages[i] = l.APOS != 0 && isKey(l.ARTSCH, "ZULAGE")
                       ? grunde(surchargeRange(d, titles, amounts, i, in).wage * l.MIN / 100)
                       : grunde(a.quantity * a.wage);
    }
    return wages;
}

}  // namespace veq
