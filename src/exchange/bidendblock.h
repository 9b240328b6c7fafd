#pragma once
// What a bid file makes of the end block of its document's paper (print/documentamounts.h):
// an overhead, project or discount line changes the paper's total, never a position's
// price. GAEB DA XML carries a discount on the whole bill (its totals' absolute discount
// and the total after it); GAEB 90 has no place for either, nor GAEB DA XML for a
// surcharge on the whole: the export names the lines and writes no file that would state
// another total than the paper.
#include <string>
#include <vector>

#include "print/documentamounts.h"

namespace veq::gaeb {

struct BidEndBlock {
    // The end block's lines that change the total, each named as the user finds it:
    // its label, percentage, document line and amount.
    std::vector<std::string> lines;
    // The positions' total less the paper's net, where the end block takes from the total.
    double discount = 0;
    // The end block adds to the positions' total.
    bool surcharge = false;
    bool changesTotal() const { return !lines.empty(); }
};
// `labels` gives the paper's own labels of the lines (the walk's inputs).
BidEndBlock bidEndBlock(const Document& d, const DocumentAmounts& amounts, const WalkInput& labels);

}  // namespace veq::gaeb
