#pragma once
// A group article of the article master read into a document: the entered line becomes
// its head, one priced line per member follows; or the members alone replace the line.
#include <string>
#include <vector>

#include "common/priceunit.h"

namespace veq {

struct Vormaske;

// The price of a member line for the article's price unit (articlePrice): the net price
// of `per` units (the article's, else its list price by the discount factor `rgsatz`) and
// the sales price at the calculation factor, as precise as a price of its unit is kept.
struct MemberPrice {
    double per = 1, net = 0, sales = 0;
};
MemberPrice memberPrice(const ArticlePrice& unit, double rgsatz, double kgsatz);

// Reads the group `artschdf` into the document after the entered line (area 8's current
// record); `einles` "J" as a group article, "N" as plain lines. Answers the message that
// stopped it, or an empty text.
std::string readGroupArticle(Vormaske& v, const std::string& artschdf, const std::string& einles);

void grvorein(Vormaske& v);

}  // namespace veq
