#pragma once
// A group article of the article master read into a document: the entered line becomes
// its head, one priced line per member follows; or the members alone replace the line.
#include <string>
#include <vector>

namespace veq {

struct Vormaske;

// The price of a member line: its net price (the stored one, else the list price with
// the discount factor per price unit) and the sales price at the calculation factor.
struct MemberPrice {
    double net = 0, sales = 0;
};
MemberPrice memberPrice(double npreis, double lpreis, double pe, double rgsatz, double kgsatz);

// Reads the group `artschdf` into the document after the entered line (area 8's current
// record); `einles` "J" as a group article, "N" as plain lines. Answers the message that
// stopped it, or an empty text.
std::string readGroupArticle(Vormaske& v, const std::string& artschdf, const std::string& einles);

void grvorein(Vormaske& v);

}  // namespace veq
