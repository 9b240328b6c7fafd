// What the dunning letter proposes and computes: its defaults, the interest to the cent
// and the total.
#include <gtest/gtest.h>

#include "finance/dunning.h"
#include "finance/dunningmoney.h"
#include "finance/dunningtables.h"
#include "xb/date.h"

namespace veq {
namespace {

xb::Date day(int y, int m, int d) { return xb::Date::fromYmd(y, m, d); }

TEST(DunningMoney, TheDefaultsFromTheSettings) {
    struct Case { double mahnmin, mahngeb, fee; };
    for (const Case& c : {Case{5.00, 2.50, 5.00}, Case{2.50, 2.50, 2.50}, Case{0, 3.00, 3.00}, Case{2.00, 3.00, 3.00}}) {
        const DunningDefaults d = dunningDefaults(day(2024, 3, 1), 9.0, 14, c.mahnmin, c.mahngeb);
        EXPECT_DOUBLE_EQ(d.m_mahngeb, c.fee) << c.mahnmin << " / " << c.mahngeb;
    }
    const DunningDefaults d = dunningDefaults(day(2024, 3, 1), 9.0, 14, 0, 5);
    EXPECT_EQ(d.m_mahndat, day(2024, 3, 1));
    EXPECT_EQ(d.m_zahlbis, day(2024, 3, 15));
    EXPECT_EQ(d.m_buchbis, day(2024, 2, 29)) << "the leap day before";
    EXPECT_DOUBLE_EQ(d.m_vzins, 9.0);
}

TEST(DunningMoney, InterestToTheCentAndTheTotal) {
    struct Case { double open, rate; xb::Date due, dunned; double fee; std::int64_t interest, total; int days; };
    for (const Case& c : {
             Case{1000.00, 9.0, day(2024, 1, 31), day(2024, 3, 1), 0, 740, 100740, 30},
             Case{1000.00, 9.0, day(2024, 3, 10), day(2024, 3, 1), 5, 0, 100500, 0},    // not yet due
             Case{1000.00, 9.0, day(2024, 3, 1), day(2024, 3, 1), 5, 0, 100500, 0},     // due today
             Case{327.25, 9.0, day(2024, 1, 1), day(2024, 1, 31), 5, 242, 33467, 30},   // 2.42075
             Case{0.10, 9.0, day(2023, 1, 1), day(2024, 1, 1), 0, 1, 11, 365},          // 0.009: a cent
             Case{-327.25, 9.0, day(2024, 1, 1), day(2024, 3, 1), 0, 0, -32725, 60},    // a credit note: none
             Case{1000.00, 0, day(2024, 1, 1), day(2024, 3, 1), 2.5, 0, 100250, 60},
             Case{1000.00, 9.0, xb::Date(), day(2024, 3, 1), 0, 0, 100000, 0},         // no due date
         }) {
        const DunningAmounts a = dunningAmounts(c.open, c.rate, c.due, c.dunned, c.fee);
        EXPECT_EQ(a.days, c.days) << c.open << " " << xb::dtos(c.due);
        EXPECT_EQ(a.interest, c.interest) << c.open << " " << xb::dtos(c.due);
        EXPECT_EQ(a.total, c.total) << c.open << " " << xb::dtos(c.due);
    }
}

TEST(DunningMoney, AmountsAreWholeCents) {
    EXPECT_EQ(toCents(1.005), 101) << "half a cent away from zero, not a binary artefact";
    EXPECT_EQ(toCents(-1.005), -101);
    EXPECT_EQ(toCents(0.1 + 0.2), 30);
    EXPECT_EQ(plainNumber("00012"), "12");
    EXPECT_EQ(plainNumber("  123"), "123");
}

}  // namespace
}  // namespace veq
