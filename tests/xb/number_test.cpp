/*
 * Checks how numbers are rounded, rendered as text, parsed from text and combined, by running
 * tables of inputs against expected results. A value travels as xb::Number together with its
 * decimal places and an optional field width, and str and plain take their layout from these. Sums
 * and products derive their scale from the operands, while the quotients here follow a decimals
 * setting that outlives the call, so the test that changes it has to put it back.
 */
#include "xb/number.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 2.675 has no exact binary form and is stored slightly below the tie, so plain scaling and
// truncating could give 2.67 where 2.68 is wanted. Negative places round left of the point: 1235
// to -1 gives 1240. 4503599627370497 is 2^52 + 1, where a double has no fraction bits left, so it
// must come back unchanged.
TEST(Number, RoundsHalfAwayFromZeroDespiteBinaryError) {
    struct Case {
        double x;
        int dec;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68},     {-1.005, 2, -1.01},  {1.005, 2, 1.01},    {2.665, 2, 2.67},
        {0.125, 2, 0.13},     {-0.125, 2, -0.13},  {2.5, 0, 3},         {-2.5, 0, -3},
        {1.4999999, 0, 1},    {0.285, 2, 0.29},    {1.015, 2, 1.02},    {8.345, 2, 8.35},
        {1234.5, -1, 1230},   {1235, -1, 1240},    {-1250, -2, -1300},  {0.004, 2, 0},
        {0.005, 2, 0.01},     {99.995, 2, 100},    {12.3456, 3, 12.346}, {0, 2, 0},
        {1.1 * 3, 2, 3.3},    {0.1 + 0.2, 1, 0.3}, {123456789.125, 2, 123456789.13},
        {4503599627370497.0, 2, 4503599627370497.0},
    };
    for (const auto& c : cases) EXPECT_EQ(xb::round(c.x, c.dec), c.expected) << c.x << " to " << c.dec;
    // Every cent value n/100 + 0.005 rounds up, whatever its binary form.
    for (int n = 0; n < 100000; ++n) {
        const double x = n / 100.0 + 0.005;
        // For n = 267, x is 2.675 and the result must equal 268 / 100.0 exactly. ASSERT ends the
        // test at the first miss instead of reporting up to 200000 of them.
        ASSERT_EQ(xb::round(x, 2), (n + 1) / 100.0) << x;
        ASSERT_EQ(xb::round(-x, 2), -(n + 1) / 100.0) << -x;
    }
}

TEST(Number, RoundedValueCarriesItsPlaces) {
    const xb::Number n = xb::roundNumber(2.675, 2);
    EXPECT_EQ(n.value, 2.68);
    EXPECT_EQ(n.scale, 2);
    // Rounding to tens leaves no decimals to show, so the scale stops at 0 rather than becoming
    // -1.
    EXPECT_EQ(xb::roundNumber(1234.5, -1).scale, 0);
}

TEST(Number, IntCutsTowardZero) {
    EXPECT_EQ(xb::intPart(2.9), 2);
    EXPECT_EQ(xb::intPart(-2.9), -2);
    EXPECT_EQ(xb::intPart(5), 5);
}

// The length covers sign, point and decimals. 99.995 becomes 100.00 after rounding, six characters
// for a length of 5, so the fit has to be judged on the rounded value.
TEST(Number, StrRendersLikeTheOldRuntime) {
    struct Case {
        double x;
        int len, dec;
        std::string expected;
    } cases[] = {
        {5, 10, 0, "         5"},
        {-5, 10, 0, "        -5"},
        {12.5, 6, 2, " 12.50"},
        {2.675, 6, 2, "  2.68"},
        {-1.005, 6, 2, " -1.01"},
        {2.5, 3, 0, "  3"},
        {0.5, 5, 2, " 0.50"},
        {-0.001, 6, 2, "  0.00"},  // no minus for what rounds to zero
        {12345, 4, 0, "****"},     // overflow fills every position
        {-123, 3, 0, "***"},
        {123.456, 5, 2, "*****"},
        {99.995, 5, 2, "*****"},   // rounding carries over the width
        {99.994, 5, 2, "99.99"},
        {7, 0, 0, "         7"},   // a length of 0 takes the default
        {1e15, 20, 2, " 1000000000000000.00"},
        {3.14159, 8, 4, "  3.1416"},
    };
    for (const auto& c : cases) EXPECT_EQ(xb::str(c.x, c.len, c.dec), c.expected) << c.x;
    EXPECT_EQ(xb::str(42), "        42");
    EXPECT_EQ(xb::str(3.7), "         4");
}

// Without a width the field is ten integer places plus, if there are decimals, the point and the
// scale: 10 + 1 + 2 = 13 for 12.5 at scale 2. A given width is the whole field, so 7 leaves four
// integer places.
TEST(Number, StrOfANumberTakesItsScaleAndWidth) {
    struct Case {
        xb::Number n;
        std::string expected;
    } cases[] = {
        {{2099 - 2024, 0}, "        75"},
        {{12.5, 2}, "        12.50"},  // ten integer places, the point, the decimals
        {{12.5, 2, 7}, "  12.50"},        // a field N7.2
        {{123, 0, 6}, "   123"},          // a field N6
        {{1234567, 0, 6}, "******"},
    };
    for (const auto& c : cases) EXPECT_EQ(xb::str(c.n), c.expected) << c.n.value;
    EXPECT_EQ(xb::str(xb::Number{12.5, 2, 7}, 5), "   13");  // a length without decimals shows none
}

// The sign comes before the zeros and counts toward the length: -5 in 4 gives "-005".
TEST(Number, Strzero) {
    struct Case {
        double x;
        int len, dec;
        std::string expected;
    } cases[] = {
        {5, 4, 0, "0005"}, {-5, 4, 0, "-005"}, {-5, 2, 0, "-5"}, {12.5, 6, 2, "012.50"}, {12345, 3, 0, "***"},
        {0, 3, 0, "000"},
    };
    for (const auto& c : cases) EXPECT_EQ(xb::strzero(c.x, c.len, c.dec), c.expected) << c.x;
}

// The scale counts the decimals as written, so "12.50" keeps 2 although the value needs one. An
// exponent is not read, and a sign must touch its digits: "- 5" gives 0.
TEST(Number, ValStopsAtTheFirstForeignCharacter) {
    struct Case {
        std::string text;
        double value;
        int scale;
    } cases[] = {
        {"123", 123, 0},      {"  12.50", 12.5, 2}, {"-3.5kg", -3.5, 1},  {"+7", 7, 0},     {"1,5", 1, 0},
        {"12.3.4", 12.3, 1},  {"abc", 0, 0},        {"", 0, 0},           {".25", 0.25, 2}, {"00042", 42, 0},
        {"1 000", 1, 0},      {"- 5", 0, 0},        {"1e3", 1, 0},        {"0.1", 0.1, 1},
    };
    for (const auto& c : cases) {
        const xb::Number n = xb::val(c.text);
        EXPECT_EQ(n.value, c.value) << c.text;
        EXPECT_EQ(n.scale, c.scale) << c.text;
    }
}

TEST(Number, PlainRenderingShowsExactlyTheScale) {
    struct Case {
        xb::Number n;
        std::string expected;
    } cases[] = {
        {{12.5, 2}, "12.50"},   {{12, 0}, "12"},        {{0.85, 4}, "0.8500"}, {{-12.5, 2}, "-12.50"},
        {{0.5, 1}, "0.5"},      {{-0.004, 3}, "-0.004"}, {{-0.004, 2}, "0.00"}, {{2.675, 2}, "2.68"},
        {{1234567.891, 3}, "1234567.891"}, {{0.1 + 0.2, 1}, "0.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(xb::plain(c.n), c.expected);
}

// A sum takes the larger scale of its operands, a product the sum of both (2 + 4 = 6). Dividing by
// zero yields 0 at the usual quotient scale instead of infinity. Computed values carry no field
// width.
TEST(Number, ScaleOfComputedValues) {
    const xb::Number price{12.5, 2};
    const xb::Number factor{1.2345, 4};
    const xb::Number count{3, 0};
    struct Case {
        xb::Number n;
        double value;
        int scale;
        std::string plain;
    } cases[] = {
        {xb::add(price, factor), 13.7345, 4, "13.7345"},
        {xb::sub(price, count), 9.5, 2, "9.50"},
        {xb::mul(price, factor), 15.43125, 6, "15.431250"},
        {xb::mul(price, count), 37.5, 2, "37.50"},
        {xb::div(count, price), 0.24, 4, "0.2400"},
        {xb::div(price, xb::Number{0, 0}), 0, 4, "0.0000"},
    };
    for (const auto& c : cases) {
        // The results come from binary arithmetic and may differ from the literal in the last
        // bits, so this comparison allows a few units in the last place.
        EXPECT_DOUBLE_EQ(c.n.value, c.value);
        EXPECT_EQ(c.n.scale, c.scale);
        EXPECT_EQ(c.n.width, 0);
        EXPECT_EQ(xb::plain(c.n), c.plain);
    }
}

TEST(Number, DecimalsSettingDecidesTheQuotient) {
    EXPECT_EQ(xb::decimalsSetting(), 4);
    xb::setDecimalsSetting(2);
    EXPECT_EQ(xb::div(xb::Number{1, 0}, xb::Number{3, 0}).scale, 2);
    EXPECT_EQ(xb::plain(xb::div(xb::Number{1, 0}, xb::Number{3, 0})), "0.33");
    // Later tests in the same process expect quotients with 4 decimals.
    xb::setDecimalsSetting(4);
}

}  // namespace
