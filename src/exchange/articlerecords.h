#pragma once
// The article records with the mark "N" of both versions (`d4tanorm`, `datanorm`): the
// article appended or overwritten (unless it is dated later than the data), its product
// group made when missing, its discount and calculation group made when missing, the
// net price from the group's factor, the counters and the display lines.
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

struct ArticleFields;
struct DatanormRun;

void registerArticleRecords();

// The version 4 price unit of its code: "0" (or blank) to "3" give 1 to 1000, another
// code its number; never 0.
double priceUnitOfCode(const std::string& code);
// Only the net price of the stored article `a` stands on, by the version 4 rules; a
// blank price changes nothing.
void netPriceOnly4(DatanormRun& run, dbf::WorkArea& a, const std::string& priceField);
// The prices of the stored article `a` stands on from a DATANORM price of `pe` units: a
// list price (its net price by the discount `factor`) or, not `list`, a net price. Under
// the second price unit (`pe2`) PE becomes 1 and a PE2 of 0 becomes 1: LPREIS2 keeps a
// list price and LPREIS, NPREIS and NPREIS2 are the prices of one piece; of a net price
// NPREIS2 is the price over PE and NPREIS that over PE2 as well.
void putDatanormPrice(dbf::WorkArea& a, const ArticleFields& f, bool list, double price, double pe, double factor,
                      bool pe2);

}  // namespace veq
