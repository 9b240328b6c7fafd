// The one unit of an article's stored prices: what the writer stores of a price of 1,
// 10, 100 or 1000 units with and without the second price unit, read back as the price
// its source stated, a net price from the list price by the group to four places.
#include <gtest/gtest.h>

#include <vector>

#include "common/priceunit.h"

namespace veq {
namespace {

TEST(ArticlePriceUnit, WhatIsStoredReadsBackAsTheStatedPrice) {
    struct Case {
        double per, list, net, discount;
        bool second;
        StoredArticlePrice stored;
        double read;  // the net price read back
    };
    const std::vector<Case> cases = {
        {1, 10, 7.5, 0.75, false, {1, 0, 10, 7.5, 0, 0}, 7.5},
        {100, 85, 59.5, 0.7, false, {100, 0, 85, 59.5, 0, 0}, 59.5},
        {100, 85, 59.5, 0.7, true, {1, 100, 0.85, 0.6, 85, 59.5}, 59.5},
        {1000, 34.93, 34.93 * 0.77, 0.77, false, {1000, 0, 34.93, 26.9, 0, 0}, 26.8961},
        {1000, 34.93, 34.93 * 0.77, 0.77, true, {1, 1000, 0.03, 0.03, 34.93, 26.9}, 26.8961},
        {10, 12.34, 12.34 * 0.7, 0.7, false, {10, 0, 12.34, 8.64, 0, 0}, 8.638},
        {100, 0, 59.5, 0.7, false, {100, 0, 0, 59.5, 0, 0}, 59.5},  // a net price: no list price
        {100, 0, 59.5, 0.7, true, {1, 100, 0, 0.6, 0, 59.5}, 59.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.per << " " << c.list << " " << c.second);
        const StoredArticlePrice s = storedArticlePrice({c.per, c.list, c.net}, c.second);
        for (const auto& [got, want] : std::vector<std::pair<double, double>>{
                 {s.pe, c.stored.pe}, {s.pe2, c.stored.pe2}, {s.lpreis, c.stored.lpreis}, {s.npreis, c.stored.npreis},
                 {s.lpreis2, c.stored.lpreis2}, {s.npreis2, c.stored.npreis2}})
            EXPECT_NEAR(got, want, 1e-9);
        EXPECT_EQ(secondPriceUnit(s), c.second && c.per > 1);
        const ArticlePrice p = articlePrice(s, c.discount);
        EXPECT_EQ(p.per, c.per);
        EXPECT_NEAR(p.list, c.list, 1e-9);
        EXPECT_NEAR(p.net, c.read, 1e-9);
    }
}

TEST(ArticlePriceUnit, AStalePieceDivisionIsNoSecondPriceUnit) {
    // PE 100 beside a PE2 of 1, as the article dialog leaves it: the price is of 100.
    EXPECT_EQ(articlePrice(StoredArticlePrice{100, 1, 85, 59.5, 0, 0}, 0.7).per, 100);
    EXPECT_EQ(articlePrice(StoredArticlePrice{0, 0, 10, 7.5, 0, 0}, 0.75).per, 1);  // none is one
}

TEST(ArticlePriceUnit, APriceStatedForAnotherUnitKeepsThePriceOfOne) {
    const ArticlePrice p = inUnit({100, 85, 59.5}, 1000);
    EXPECT_EQ(p.per, 1000);
    EXPECT_NEAR(p.list, 850, 1e-9);
    EXPECT_NEAR(p.net, 595, 1e-9);
    const ArticlePrice same = inUnit({100, 85, 59.5}, 100);
    EXPECT_NEAR(same.net, 59.5, 1e-9);
}

}  // namespace
}  // namespace veq
