#pragma once
// What a cash sale's receipt prints, computed from the sale's lines: the printed lines in
// line order, the net total as the sum of the lines, the VAT and the gross total.
#include <string>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

struct BvZeile {
    bool artikel = false;  // an article line ("S"); otherwise a text line ("T")
    std::string pos;       // the running number of the article lines, right-aligned
    double menge = 0;
    std::string me, arttext;
    double epreis = 0;  // sales price, copper surcharge and (with wage) wage per unit, in cents
    double gpreis = 0;  // quantity × unit price, in cents
};

struct BvBeleg {
    std::vector<BvZeile> zeilen;
    double netto = 0, mwst = 0, ust = 0, brutto = 0;
};

// Whether a line with the article key `artsch` is one of the lines a receipt leaves out
// (subtotals, titles, surcharges, copper basis, closing text ...). "E" is an article.
bool bvSchluesselwort(const std::string& artsch);

// The receipt of the lines of `positionen` (layout SATZAUF) in their current order, with
// the wage when `mitLohn`, at the VAT rate `ustz`. The table's position is left at its end.
BvBeleg bvBeleg(dbf::WorkArea& positionen, bool mitLohn, double ustz);

}  // namespace veq
