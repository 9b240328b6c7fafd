#pragma once
// The wage a document bills, line by line: what an invoice states apart as the labour
// costs its amount holds ("Im Rechnungsbetrag enthaltene Arbeitskosten (netto)").
#include <vector>

#include "print/passvars.h"

namespace veq {

// The wage the paper bills of each line of `d` under the walk's inputs, to the cent, from
// the lines' amounts `amounts` (lineAmounts of print/walk.h): the line's quantity times
// the wage share of its unit as lineAmounts prices it by the firm's rounding (a group
// article's head its own wage or else its members', the members none of their own), a
// surcharge on a range of lines its percentage of the wages the paper bills of the range
// (surchargeRange), once; a balancing line, where its target sum takes from the total,
// its wage less the difference's share of it, and where the target takes it below nothing
// the rest's share of the other lines' wages (a negative wage), so that the labour costs
// are never more than the lines bill. A line the paper does not sum bills none: one the
// title model does not bill (inside an alternative title, an eventual position, outside every
// title), a lump sum, a line the mark filter leaves out; with wages not shown ("Lohn N")
// no line bills one. The print walk states each line's on its first print line (PDRUCK's
// LOHN with ISTLOHN "J"), which the statement of the labour costs sums: the line writer
// computes no wage of its own.
std::vector<double> billedWages(const Document& d, const std::vector<LineAmount>& amounts, const WalkInput& in);

}  // namespace veq
