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
    // Sales price, copper surcharge and (with wage) wage of `pe` units: of one unit in
    // cents, of a price unit (a price per 100 m) to four places.
    double epreis = 0;
    double pe = 1;
    double gpreis = 0;  // quantity × unit price over `pe`, rounded once to the cent
};

struct BvBeleg {
    std::vector<BvZeile> zeilen;
    double netto = 0, mwst = 0, ust = 0, brutto = 0;
};

// Whether a line with the article key `artsch` is one of the lines a receipt leaves out
// (subtotals, titles, surcharges, copper basis, closing text ...). "E" is an article.
bool bvSchluesselwort(const std::string& artsch);

// The receipt of the lines of `positionen` (layout SATZAUF) in their current order, with
// the wage when `mitLohn`, at the VAT rate `ustz`: each article line priced as the print
// walk prices a position (positionAmount of print/walk.h) at no factor and to the cent.
// The table's position is kept.
BvBeleg bvBeleg(dbf::WorkArea& positionen, bool mitLohn, double ustz);

}  // namespace veq
