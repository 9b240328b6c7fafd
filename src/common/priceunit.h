#pragma once
// Prices stated for a number of units (a wholesaler's price per 100 m of cable or per
// 1000 screws, the price unit of its article data): each keeps its precision until a
// line's amount is rounded, once, never cut to the cent of one unit first. The one
// place that reads and writes such a price of an article or of a document line.
//
// An article (ARTIKEL) states its prices as the wholesaler does, per his price unit:
// LPREIS and NPREIS are the list and the net price of PE units. Under the second price
// unit (secondPriceUnit: PE2 above 1 beside a PE of 1) PE2, LPREIS2 and NPREIS2 are the
// list and the net price of PE2 pieces, the precise ones, and LPREIS and NPREIS the cent
// of one piece, which other programs read. Every writer stores through putArticlePrice
// and every reader reads through articlePrice; the record says by itself which unit it
// is in.
//
// A document line (SATZAUF) keeps NPREIS and BPREIS as the net and sales price of one
// unit to the cent, as other programs read them. A line priced for more than one unit
// holds beside them its price unit PE2 and its net and sales price of PE2 units, NPREIS2
// and BPREIS2, to four places.
//
// A price of a price unit stands only while the price of one unit stored beside it is
// still its cent rounding: a program that changed the price of one unit alone made it a
// price of one unit again, and that is what is read.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace veq {

class MaskLine;
class RecordBuffer;

// A price of `per` units (at least 1).
struct UnitPrice {
    double per = 1;
    double price = 0;
    double ofOne() const { return price / per; }
};

// What `quantity` units cost at `price`: quantity × price ÷ its units, rounded once to
// the cent.
double priceAmount(const UnitPrice& price, double quantity);
// The same price stated for `per` units (at least 1), kept as precise as it is.
UnitPrice priceFor(const UnitPrice& price, double per);

// The price stored as `precise` for `per` units beside `ofOne`, the price of one unit to
// the cent: the precise one where it counts, else the price of one unit.
UnitPrice storedPrice(double per, double precise, double ofOne);

// An article's prices for its price unit: the list and the net price of `per` units.
struct ArticlePrice {
    double per = 1, list = 0, net = 0;
};
// The same price stated for `per` units (the price of one unit kept).
ArticlePrice inUnit(const ArticlePrice& p, double per);

// The price fields of an article as ARTIKEL stores them (a table without PE2 stores
// none of the second price unit).
struct StoredArticlePrice {
    double pe = 1, pe2 = 0, lpreis = 0, npreis = 0, lpreis2 = 0, npreis2 = 0;
};
// The price fields of a dialog's record buffer.
StoredArticlePrice articlePriceFields(const RecordBuffer& art);
// Whether the fields are those of the second price unit.
bool secondPriceUnit(const StoredArticlePrice& s);
// The article's price of its unit. A net price that is the cent of the list price by
// `discount`, the factor of the article's discount group, is that product to four
// places (a price per 10, 100 or 1000 keeps the precision its list price gives it).
ArticlePrice articlePrice(const StoredArticlePrice& s, double discount);
ArticlePrice articlePrice(const dbf::WorkArea& art, double discount);
ArticlePrice articlePrice(const RecordBuffer& art, double discount);
// The net price of one piece of the current article of `art`, to the cent, as a document
// line without the fields of a price unit keeps it.
double netOfOnePiece(const dbf::WorkArea& art);
// What ARTIKEL stores of the price `p`: under the second price unit (`secondUnit`, the
// switch's global) PE 1 and PE2 = p.per, else PE = p.per and no second price.
StoredArticlePrice storedArticlePrice(const ArticlePrice& p, bool secondUnit);
// The one writer of an article's prices: the price of its unit and the unit together,
// into the current record of `art` or into a dialog's record buffer.
void putArticlePrice(dbf::WorkArea& art, const ArticlePrice& p, bool secondUnit);
void putArticlePrice(RecordBuffer& art, const ArticlePrice& p, bool secondUnit);

// A document line's sales price (BPREIS) and net price (NPREIS) as it stores them.
UnitPrice lineSalePrice(const MaskLine& line);
UnitPrice lineNetPrice(const MaskLine& line);
// The same of the current record of a document table; a price the table lacks is 0.
UnitPrice lineSalePrice(const dbf::WorkArea& line);
UnitPrice lineNetPrice(const dbf::WorkArea& line);
// What a document line stores of a net and a sales price of one unit, `netOfOne` and
// `saleOfOne` at the precision they were worked out with, for a line priced per `per`
// units: NPREIS and BPREIS to the cent, and above one unit PE2 and the prices of PE2
// units to four places (a line priced per unit stores PE2 0 and none).
struct LinePrices {
    double pe2 = 0, npreis = 0, bpreis = 0, npreis2 = 0, bpreis2 = 0;
};
LinePrices linePrices(double per, double netOfOne, double saleOfOne);
// The line's prices as linePrices has them. A document of an older layout without the
// fields of a price unit keeps the prices of one unit to the cent.
void putLinePrices(MaskLine& line, double per, double netOfOne, double saleOfOne);
// The same into the current record of the document table `doc`, those fields it has.
void putLinePrices(dbf::WorkArea& doc, double per, double netOfOne, double saleOfOne);
// The same fields with their values, those the table of `doc` has, for a change of the
// line written later (putLinePrices puts them).
using LinePriceFields = std::vector<std::pair<std::string, xb::Value>>;
LinePriceFields linePriceFields(const dbf::WorkArea& doc, double per, double netOfOne, double saleOfOne);
// All five fields with their values, for a line whose table is written later (an import's
// lines): a table without the fields of a price unit takes what it has of them.
LinePriceFields linePriceValues(double per, double netOfOne, double saleOfOne);
// The price unit a line's sales price `sale` and net price `net` are written back for:
// the larger of theirs, so that a price of one unit beside one of a price unit (a sales
// price typed over) leaves the other as precise as it was.
double linePricesPer(const UnitPrice& sale, const UnitPrice& net);
// What a copy of the current line of `source` writes of its prices into a line of
// `target`: its sales and net price with their price unit, as the target's table holds
// them. Every copy of a line by a list of fields carries its prices through this.
LinePriceFields copiedLinePrices(const dbf::WorkArea& source, const dbf::WorkArea& target);

}  // namespace veq
