// The totals of the GAEB 90 bids (D84 and D82) for every shape of nested titles: each
// file sums what the paper bills, alternative titles and items left out, a title left
// open closed where the document ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/gaeb90writer.h"
#include "exchange/gaebrows.h"
#include "support/titleshapes.h"

namespace veq::test {
namespace {

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The shape's lines as the bids read them: each title numbered by its place among the
// titles around it (01, 01.01, 01.01.01), its end line carrying its number, the positions
// numbered as a bill numbers them.
std::vector<gaeb::DocLine> bidLinesOf(const std::vector<ShapeLine>& lines) {
    std::vector<gaeb::DocLine> out;
    std::vector<std::string> open;
    std::vector<int> count(4, 0);
    for (const ShapeLine& s : lines) {
        gaeb::DocLine l;
        l.apos = s.apos;
        l.artsch = s.artsch;
        l.ga = s.ga;
        l.menge = s.menge;
        l.me = s.menge != 0 ? "Stck" : "";
        l.bpreis = s.bpreis;
        l.lohn = s.lohn;
        if (s.artsch == "TITELANFANG") {
            l.epos = (open.empty() ? "" : open.back() + ".") + twoDigits(++count[open.size()]);
            l.text1 = "Titel " + s.teil;
            open.push_back(l.epos);
        } else if (s.artsch == "TITELENDE" && !open.empty()) {
            l.epos = open.back();
            open.pop_back();
        }
        out.push_back(l);
    }
    return gaeb::numbered(out);
}

TEST(GaebBidTotals, EveryTitleShapeIsSummedAsItsPaperBillsIt) {
    gaeb::FileHead head;
    head.vat = 19;
    for (const TitleShape& shape : titleShapes()) {
        SCOPED_TRACE(shape.name);
        const std::vector<gaeb::DocLine> lines = bidLinesOf(shape.lines);
        EXPECT_DOUBLE_EQ(gaeb::writeD84(gaeb::rows84(lines), head, gaeb::scheme84(lines), true).sum, shape.net);
        EXPECT_DOUBLE_EQ(gaeb::writeD82(gaeb::rows82(lines, false), head, gaeb::scheme82(lines)).sum, shape.net);
    }
}

// Group articles (a head and its members, each member for every unit of its head) and
// alternative items in normal and alternative titles: each bid sums what the paper bills.
TEST(GaebBidTotals, EveryGroupArticleShapeIsSummedAsItsPaperBillsIt) {
    gaeb::FileHead head;
    head.vat = 19;
    for (const BillingShape& shape : billingShapes()) {
        SCOPED_TRACE(shape.name);
        const std::vector<gaeb::DocLine> lines = bidLinesOf(shape.lines);
        EXPECT_DOUBLE_EQ(gaeb::writeD84(gaeb::rows84(lines), head, gaeb::scheme84(lines), true).sum, shape.net);
        EXPECT_DOUBLE_EQ(gaeb::writeD82(gaeb::rows82(lines, false), head, gaeb::scheme82(lines)).sum, shape.net);
    }
}

}  // namespace
}  // namespace veq::test
