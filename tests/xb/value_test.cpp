/*
 * Builds values of the different types and checks how they report their type, give access to their
 * content, share it, compare and count as empty. The type and emptiness tests loop over tables of
 * a value and its expected result, while the others state their cases one by one. The tests share
 * no state, so they can run in any order.
 */
#include "xb/value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Value, TypesAndCodes) {
    struct Case {
        xb::Value v;
        xb::Type type;
        char code;
    } cases[] = {
        {xb::Value(), xb::Type::Nil, 'U'},
        {xb::Value(true), xb::Type::Logical, 'L'},
        {xb::Value(12.5, 2), xb::Type::Number, 'N'},
        {xb::Value(7), xb::Type::Number, 'N'},
        {xb::Value("Müller"), xb::Type::Text, 'C'},
        {xb::Value(xb::Date::fromYmd(2024, 3, 5)), xb::Type::Date, 'D'},
        {xb::Value(xb::Array{xb::Value(1)}), xb::Type::Array, 'A'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.type(), c.type);
        EXPECT_EQ(c.v.typeCode(), c.code);
    }
}

TEST(Value, AccessorsCheckTheType) {
    const xb::Value n(12.5, 2);
    EXPECT_EQ(n.number(), 12.5);
    EXPECT_EQ(n.scale(), 2);
    // The cast to void discards the result, since only the throw matters here.
    EXPECT_THROW((void)n.text(), xb::TypeError);
    EXPECT_THROW((void)n.logical(), xb::TypeError);
    EXPECT_THROW((void)xb::Value("a").number(), xb::TypeError);
    EXPECT_THROW((void)xb::Value().date(), xb::TypeError);
    EXPECT_THROW((void)xb::Value(true).array(), xb::TypeError);
    xb::Value t("ab");
    // The accessor must return a reference into the value; appending to a copy would leave "ab".
    t.text() += "c";
    EXPECT_EQ(t.text(), "abc");
}

TEST(Value, ArraysAreShared) {
    xb::Value a(xb::Array{xb::Value(1), xb::Value("x")});
    xb::Value b = a;
    // Copying a value copies a handle to the same array, so the two elements plus this one make
    // three when read through a.
    b.array().emplace_back(true);
    EXPECT_EQ(a.array().size(), 3u);
}

TEST(Value, Equality) {
    EXPECT_EQ(xb::Value(12.5, 1), xb::Value(12.5, 2));  // numbers by value
    EXPECT_NE(xb::Value(12.5, 1), xb::Value(12.6, 1));
    EXPECT_NE(xb::Value("a"), xb::Value("a "));          // texts exactly
    EXPECT_NE(xb::Value(1), xb::Value(true));
    EXPECT_EQ(xb::Value(), xb::Value());
    // The two arrays are built separately, so equality has to compare elements, not storage.
    EXPECT_EQ(xb::Value(xb::Array{xb::Value(1), xb::Value("x")}), xb::Value(xb::Array{xb::Value(1), xb::Value("x")}));
    EXPECT_NE(xb::Value(xb::Array{xb::Value(1)}), xb::Value(xb::Array{xb::Value(2)}));
}

// Zero, false, a default date, an array without elements and whitespace-only text count as empty;
// an array holding one Nil does not. In the wide cases the x moves across a word boundary: after 7
// spaces it is the last byte of the first eight, after 8 the first byte of the next.
TEST(Value, Empty) {
    struct Case {
        xb::Value v;
        bool empty;
    } cases[] = {
        {xb::Value(), true},          {xb::Value(false), true},    {xb::Value(true), false},
        {xb::Value(0), true},         {xb::Value(0.0, 2), true},   {xb::Value(-0.01, 2), false},
        {xb::Value(""), true},        {xb::Value("   "), true},    {xb::Value(" \t\r\n"), true},
        {xb::Value(" a "), false},    {xb::Value(xb::Date()), true}, {xb::Value(xb::Date::fromYmd(2024, 1, 1)), false},
        {xb::Value(xb::Array{}), true}, {xb::Value(xb::Array{xb::Value()}), false},
        // Wide fields: the padding around and beyond whole words of eight.
        {xb::Value(std::string(120, ' ')), true}, {xb::Value(std::string(119, ' ') + "x"), false},
        {xb::Value(std::string(7, ' ') + "x" + std::string(8, ' ')), false},
        {xb::Value(std::string(8, ' ') + "x" + std::string(8, ' ')), false},
        {xb::Value(std::string(16, ' ') + "\t" + std::string(9, ' ')), true},
        {xb::Value(std::string(8, ' ') + "\r\n" + std::string(6, ' ') + "a"), false},
    };
    // The type code is printed on failure to narrow down which row broke.
    for (const auto& c : cases) EXPECT_EQ(xb::empty(c.v), c.empty) << c.v.typeCode();
}

}  // namespace
