#pragma once
// Prices stated for a number of units (a wholesaler's price per 100 m of cable or per
// 1000 screws, the price unit of its article data): each keeps its precision until a
// line's amount is rounded, once, never cut to the cent of one unit first. The one
// place that reads and writes such a price of an article or of a document line.
//
// An article (ARTIKEL) states its list price LPREIS for PE units. Where the second price
// unit is in use (PE2 above 1 beside a PE of 1), its list price of PE2 units is LPREIS2
// and LPREIS the price of one unit. Its net price NPREIS is the price of one unit to the
// cent, as other programs read it; NPREIS2 holds the net price of the article's price
// unit (PE2 where that is the article's, else PE).
//
// A document line (SATZAUF) keeps NPREIS and BPREIS as the net and sales price of one
// unit to the cent, as other programs read them. A line priced for more than one unit
// holds beside them its price unit PE2 and its net and sales price of PE2 units, NPREIS2
// and BPREIS2, to four places.
//
// A price of a price unit stands only while the price of one unit stored beside it is
// still its cent rounding: a program that changed the price of one unit alone made it a
// price of one unit again, and that is what is read.
#include <string_view>

namespace dbf {
class WorkArea;
}

namespace veq {

class MaskLine;

// A price of `per` units (at least 1).
struct UnitPrice {
    double per = 1;
    double price = 0;
    double ofOne() const { return price / per; }
};

// The price stored as `precise` for `per` units beside `ofOne`, the price of one unit to
// the cent: the precise one where it counts, else the price of one unit.
UnitPrice storedPrice(double per, double precise, double ofOne);

// What a table stores of a price of `per` units: the price of those units to four
// places and the price of one unit to the cent.
struct StoredPrice {
    double precise = 0, ofOne = 0;
};
StoredPrice priceToStore(double per, double price);

// An article's prices for its price unit: the list and the net price of `per` units.
struct ArticlePrice {
    double per = 1, list = 0, net = 0;
};
ArticlePrice articlePrice(const dbf::WorkArea& art);
// What an article stores of its net price `net` of `per` units: NPREIS2 to the cent of
// that price, NPREIS the cent of one unit.
struct ArticleNet {
    double npreis2 = 0, npreis = 0;
};
ArticleNet articleNet(double per, double net);

// A document line's sales price (BPREIS) and net price (NPREIS) as it stores them: the
// line the value mask prices, or the current record of a document's work area.
UnitPrice lineSalePrice(const MaskLine& line);
UnitPrice lineNetPrice(const MaskLine& line);
UnitPrice lineSalePrice(const dbf::WorkArea& doc);
UnitPrice lineNetPrice(const dbf::WorkArea& doc);
// The line's prices: a net and a sales price of one unit, `netOfOne` and `saleOfOne` at
// the precision they were worked out with, for a line priced per `per` units (1 a line
// priced per unit). A document of an older layout without the fields of a price unit
// keeps the prices of one unit to the cent.
void putLinePrices(MaskLine& line, double per, double netOfOne, double saleOfOne);
// The sales price alone, the net price staying as the line holds it.
void putLineSalePrice(MaskLine& line, double per, double saleOfOne);

}  // namespace veq
