/*
 * Checks the calendar date: building it from year, month and day, its day numbers and arithmetic,
 * its text forms, and the German day and month names. Impossible input yields the empty date and
 * no error, so many cases compare against a default-constructed Date. The century display is a
 * global setting; the tests that switch it off turn it on again before they end, because other
 * code in the same process reads it.
 */
#include "xb/date.h"
#include "xb/picture.h"
#include "xb/value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Date, ValidAndInvalidDays) {
    struct Case {
        int y, m, d;
        // Years run from 1 to 9999. A century year is a leap year only when 400 divides it, so 29
        // February exists in 2000 but not in 1900 or 2100.
        bool valid;
    } cases[] = {
        {2024, 2, 29, true},  {2023, 2, 29, false}, {2000, 2, 29, true},  {1900, 2, 29, false},
        {2100, 2, 28, true},  {2100, 2, 29, false}, {2024, 4, 31, false}, {2024, 12, 31, true},
        {2024, 13, 1, false}, {2024, 0, 1, false},  {2024, 1, 0, false},  {1, 1, 1, true},
        {9999, 12, 31, true}, {0, 12, 31, false},   {10000, 1, 1, false},
    };
    for (const auto& c : cases) {
        const xb::Date d = xb::Date::fromYmd(c.y, c.m, c.d);
        EXPECT_EQ(!d.empty(), c.valid) << c.y << "-" << c.m << "-" << c.d;
        if (c.valid) {
            EXPECT_EQ(d.year(), c.y);
            EXPECT_EQ(d.month(), c.m);
            EXPECT_EQ(d.day(), c.d);
        }
    }
}

TEST(Date, LeapYears) {
    struct Case {
        int year;
        bool leap;
    } cases[] = {{2024, true}, {2023, false}, {2000, true}, {1900, false}, {2100, false}, {2400, true}, {1996, true}};
    for (const auto& c : cases) EXPECT_EQ(xb::isLeapYear(c.year), c.leap) << c.year;
}

TEST(Date, DayNumbersAreJulianDays) {
    // The two day numbers differ by 10957, which is 30 years of 365 days plus the seven leap days
    // from 1972 to 1996.
    EXPECT_EQ(xb::Date::fromYmd(2000, 1, 1).dayNumber(), 2451545);
    EXPECT_EQ(xb::Date::fromYmd(1970, 1, 1).dayNumber(), 2440588);
    // Every day from 1899 to 2101 converts back to itself, one day after the other.
    xb::Date d = xb::Date::fromYmd(1899, 1, 1);
    // A second calendar, counted by hand beside d, so that a mistake in the conversion from day
    // number to year, month and day cannot confirm itself. It shares only isLeapYear() with the
    // library, and the test LeapYears checks that against fixed years.
    int y = 1899, m = 1, day = 1;
    const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    while (y < 2102) {
        // ASSERT ends the test at the first wrong day; with EXPECT one slip could be reported
        // again for the rest of some 74,000 days.
        ASSERT_EQ(d.year(), y);
        ASSERT_EQ(d.month(), m);
        ASSERT_EQ(d.day(), day);
        ASSERT_EQ(xb::stod(xb::dtos(d)), d);
        d = d + 1;
        const int inMonth = m == 2 && xb::isLeapYear(y) ? 29 : monthDays[m - 1];
        // After 31.12.1899 day becomes 32, so it goes back to 1; the month becomes 13, so it goes
        // back to 1 as well and the year moves on to 1900.
        if (++day > inMonth) {
            day = 1;
            if (++m > 12) m = 1, ++y;
        }
    }
}

TEST(Date, DtosAndStod) {
    EXPECT_EQ(xb::dtos(xb::Date::fromYmd(2024, 3, 5)), "20240305");
    EXPECT_EQ(xb::dtos(xb::Date()), "        ");
    struct Case {
        // The text must be eight digits that name a real day. Seven digits, blanks in place of
        // zeros, or 29 February 2023 give the empty date.
        std::string text;
        xb::Date expected;
    } cases[] = {
        {"20240305", xb::Date::fromYmd(2024, 3, 5)},
        {"        ", xb::Date()},
        {"20230229", xb::Date()},
        {"2024035", xb::Date()},
        {"2024 3 5", xb::Date()},
        {"00000000", xb::Date()},
    };
    for (const auto& c : cases) EXPECT_EQ(xb::stod(c.text), c.expected) << c.text;
}

TEST(Date, DtocWithAndWithoutCentury) {
    const xb::Date d = xb::Date::fromYmd(2024, 3, 5);
    EXPECT_EQ(xb::dtoc(d), "05.03.2024");
    EXPECT_EQ(xb::dtoc(d, false), "05.03.24");
    EXPECT_EQ(xb::dtoc(xb::Date::fromYmd(1950, 12, 31), false), "31.12.50");
    EXPECT_EQ(xb::dtoc(xb::Date()), "  .  .    ");
    EXPECT_EQ(xb::dtoc(xb::Date(), false), "  .  .  ");
    // Without a second argument dtoc() follows this global setting; an explicit false gives two
    // digits whatever the setting is.
    xb::setCenturySetting(false);
    EXPECT_EQ(xb::dtoc(d), "05.03.24");
    xb::setCenturySetting(true);
    EXPECT_EQ(xb::dtoc(d), "05.03.2024");
}

// As the program runs (century display off): the plain conversion and the pictures
// give two-digit years unless a picture asks for four.
TEST(Date, DisplayWithTheCenturyOff) {
    const xb::Value d(xb::Date::fromYmd(2025, 12, 24));
    const xb::Value empty{xb::Date()};
    struct Case {
        std::string what;
        std::string shown;
    };
    xb::setCenturySetting(false);
    // The conversions run while this array is being filled, so the century must already be off
    // here. The comparisons further down only look at finished strings, and so the setting can be
    // restored before them.
    const Case cases[] = {
        {xb::dtoc(d.date()), "24.12.25"},
        {xb::dtoc(empty.date()), "  .  .  "},
        {xb::transform(d, ""), "24.12.25"},
        {xb::transform(d, "@D"), "24.12.25"},
        {xb::transform(d, "@E"), "24.12.25"},
        {xb::transform(d, "99.99.9999"), "24.12.2025"},
        {xb::transform(empty, "@Z"), "        "},
    };
    xb::setCenturySetting(true);
    for (const auto& c : cases) EXPECT_EQ(c.what, c.shown);
}

TEST(Date, CtodWithTheEpoch1950) {
    struct Case {
        std::string text;
        int y, m, d;  // 0: the empty date
    } cases[] = {
        {"05.03.2024", 2024, 3, 5}, {"05.03.24", 2024, 3, 5},  {"01.01.49", 2049, 1, 1},
        {"31.12.50", 1950, 12, 31}, {"01.01.00", 2000, 1, 1},  {"31.12.99", 1999, 12, 31},
        {"29.02.00", 2000, 2, 29},  {"29.02.1900", 0, 0, 0},   {"29.02.2024", 2024, 2, 29},
        {"30.02.2024", 0, 0, 0},    {"  .  .    ", 0, 0, 0},   {"", 0, 0, 0},
        {"1.2.24", 2024, 2, 1},     {" 5.3.2024", 2024, 3, 5}, {"05.03.", 0, 0, 0},
        {"32.01.2024", 0, 0, 0},    {"05.03.0024", 24, 3, 5},
    };
    for (const auto& c : cases) {
        const xb::Date got = xb::ctod(c.text);
        // Only years written with two digits are placed by the epoch: "05.03.0024" stays in the
        // year 24, while "05.03.24" becomes 2024.
        const xb::Date want = c.y ? xb::Date::fromYmd(c.y, c.m, c.d) : xb::Date();
        EXPECT_EQ(got, want) << c.text;
    }
    for (int yy = 0; yy < 100; ++yy) {
        // Builds the year from two separate digits to keep the leading zero: 7 gives "15.06.07".
        const std::string text = "15.06." + std::string(1, static_cast<char>('0' + yy / 10)) +
                                 std::string(1, static_cast<char>('0' + yy % 10));
        EXPECT_EQ(xb::ctod(text).year(), yy < 50 ? 2000 + yy : 1900 + yy) << text;
        // The window from 1950 to 2049 holds exactly 100 years, so two digits name one year
        // without doubt and the text comes back unchanged.
        EXPECT_EQ(xb::dtoc(xb::ctod(text), false), text);
    }
}

TEST(Date, EmptyDate) {
    const xb::Date e;
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(e.year(), 0);
    EXPECT_EQ(e.month(), 0);
    EXPECT_EQ(e.day(), 0);
    EXPECT_EQ(e.dow(), 0);
    EXPECT_EQ(xb::cdow(e), "");
    EXPECT_EQ(xb::cmonth(e), "");
    // Adding days to the empty date must not turn it into a real one.
    EXPECT_TRUE((e + 5).empty());
    EXPECT_TRUE((e - 5).empty());
    // The empty date sorts before 1.1.0001, the earliest valid day.
    EXPECT_LT(e, xb::Date::fromYmd(1, 1, 1));
}

TEST(Date, WeekdaysAndMonthsInGerman) {
    struct Case {
        int y, m, d;
        // Weekdays count from 1 for Sunday to 7 for Saturday; 0 is left for the empty date.
        int dow;
        std::string day, month;
    } cases[] = {
        {2024, 3, 3, 1, "Sonntag", "März"},      {2024, 3, 4, 2, "Montag", "März"},
        {2024, 3, 5, 3, "Dienstag", "März"},     {2024, 3, 6, 4, "Mittwoch", "März"},
        {2024, 3, 7, 5, "Donnerstag", "März"},   {2024, 3, 8, 6, "Freitag", "März"},
        {2024, 3, 9, 7, "Samstag", "März"},      {2000, 1, 1, 7, "Samstag", "Januar"},
        {2023, 12, 25, 2, "Montag", "Dezember"}, {2024, 2, 29, 5, "Donnerstag", "Februar"},
    };
    for (const auto& c : cases) {
        const xb::Date d = xb::Date::fromYmd(c.y, c.m, c.d);
        EXPECT_EQ(d.dow(), c.dow);
        EXPECT_EQ(xb::cdow(d), c.day);
        EXPECT_EQ(xb::cmonth(d), c.month);
    }
}

TEST(Date, Arithmetic) {
    const xb::Date d = xb::Date::fromYmd(2024, 2, 28);
    EXPECT_EQ(d + 1, xb::Date::fromYmd(2024, 2, 29));
    EXPECT_EQ(d + 2, xb::Date::fromYmd(2024, 3, 1));
    // 28 days back from 28 February is 31 January, and 31 more is 31 December of the year before.
    EXPECT_EQ(d - 59, xb::Date::fromYmd(2023, 12, 31));
    // 2024 has a 29 February, hence 366; the difference is signed and turns negative when the
    // earlier date stands on the left.
    EXPECT_EQ(xb::Date::fromYmd(2025, 1, 1) - xb::Date::fromYmd(2024, 1, 1), 366);
    EXPECT_EQ(xb::Date::fromYmd(2024, 1, 1) - xb::Date::fromYmd(2025, 1, 1), -366);
    EXPECT_LT(d, d + 1);
}

TEST(Date, TodayIsAValidDate) {
    const xb::Date t = xb::Date::today();
    EXPECT_FALSE(t.empty());
    EXPECT_GE(t.year(), 2024);
}

}  // namespace
