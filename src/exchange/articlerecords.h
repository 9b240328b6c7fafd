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

struct DatanormRun;

void registerArticleRecords();

// The version 4 price unit of its code: "0" (or blank) to "3" give 1 to 1000, another
// code its number; never 0.
double priceUnitOfCode(const std::string& code);
// Only the net price of the stored article `a` stands on, by the version 4 rules; a
// blank price changes nothing.
void netPriceOnly4(DatanormRun& run, dbf::WorkArea& a, const std::string& priceField);
// The prices of the stored article `a` stands on from a DATANORM price of `pe` units: a
// list price (its net price by the discount `factor`) or, not `list`, a net price (no
// list price then), stored with its unit (putArticlePrice).
void putDatanormPrice(dbf::WorkArea& a, bool list, double price, double pe, double factor);

}  // namespace veq
