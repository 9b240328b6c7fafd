/*
 * Checks how picture strings shape values for display and filter single typed characters.
 * Picture::parse splits a picture into function flags and a mask, and transform applies a picture
 * to a value according to its type: number, text, date, logical or empty. For entry, acceptsChar
 * judges a character against one mask position and applyTemplateChar gives the form it takes
 * there.
 */
#include "xb/picture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Functions run from the "@" to the first blank, and what follows is the mask. Digits after S
// belong to it as the scroll width, so "@KS20!" still reads the "!" as a function of its own.
TEST(Picture, ParsesFunctionsAndTemplate) {
    const xb::Picture a = xb::Picture::parse("@E 999,999.99");
    EXPECT_TRUE(a.european);
    EXPECT_EQ(a.mask, "999,999.99");
    const xb::Picture b = xb::Picture::parse("@KS20!");
    EXPECT_TRUE(b.clearOnFirstKey);
    EXPECT_TRUE(b.upper);
    EXPECT_EQ(b.scrollWidth, 20);
    EXPECT_EQ(b.mask, "");
    const xb::Picture c = xb::Picture::parse("99.99");
    EXPECT_FALSE(c.european);
    EXPECT_EQ(c.mask, "99.99");
    const xb::Picture d = xb::Picture::parse("@Z(B 9999");
    EXPECT_TRUE(d.blankWhenZero);
    EXPECT_TRUE(d.parenNegative);
    EXPECT_TRUE(d.leftAlign);
    EXPECT_EQ(d.mask, "9999");
    EXPECT_TRUE(xb::Picture::parse("@D").dateFormat);
}

// The mask fixes the places, and the value is rounded to its decimals first: 2.675 in "99.99"
// gives " 2.68". A minus needs a free place, which may be that of a leading zero, as in "-.50". On
// overflow stars replace the digit places while separators stay. @Z also judges the rounded value,
// so 0.001 turns blank under two decimals.
TEST(Picture, Numbers) {
    struct Case {
        double value;
        int scale;
        std::string picture, expected;
    } cases[] = {
        {12.5, 2, "99.99", "12.50"},
        {2.675, 3, "99.99", " 2.68"},
        {0.5, 1, "99.99", " 0.50"},
        {-0.5, 1, "9.99", "-.50"},
        {-2.5, 1, "99.99", "-2.50"},
        {-12.5, 1, "99.99", "**.**"},            // no place for the minus
        {123.4, 1, "99.99", "**.**"},
        {1234567.891, 3, "999,999.99", "***,***.**"},
        {1234.5, 1, "999,999.99", "  1,234.50"},
        {-1234.5, 1, "999,999.99", " -1,234.50"},
        {-123.4, 1, "999,999.99", "   -123.40"},  // the minus takes the unused separator
        {12.5, 2, "@E 999,999.99", "     12,50"},
        {1234.5, 2, "@E 999,999.99", "  1.234,50"},
        {-1234.5, 2, "@E 999,999.99", " -1.234,50"},
        {1234567, 2, "@E 999,999.99", "***.***,**"},
        {1234.5, 2, "@E 9999.99", "1234,50"},
        {42, 0, "99999", "   42"},
        {42.7, 1, "99999", "   43"},
        {0, 0, "999", "  0"},
        {0, 2, "@Z 999.99", "      "},
        {0.001, 3, "@Z 999.99", "      "},
        {5, 0, "@Z 999.99", "  5.00"},
        {12.5, 2, "@E", "        12,50"},
        {7, 0, "", "         7"},
        {12.5, 2, "999.99 %", " 12.50 %"},
        {12, 0, "@B 9999", "12  "},
        {-12, 0, "@( 9999", " (12)"},
        {5, 0, "***9", "***5"},
        {1234.5, 2, ".99", ".**"},
        {0.25, 2, ".99", ".25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xb::transform(xb::Value(c.value, c.scale), c.picture), c.expected) << c.value << " " << c.picture;
}

// Length is set by the mask, in characters: longer texts are cut and shorter ones padded. In
// "XX-XX" the hyphen uses up the c of "abcdef", giving "ab-de"; with @R no character is lost.
TEST(Picture, Texts) {
    struct Case {
        std::string value, picture, expected;
    } cases[] = {
        {"müller", "@!", "MÜLLER"},
        {"müller", "!!!", "MÜL"},
        {"ab", "!!!!", "AB  "},
        {"straße", "@!", "STRAßE"},
        {"abcdef", "XX-XX", "ab-de"},       // a literal takes the place of a character
        {"abcd", "@R XX-XX", "ab-cd"},      // unless it is inserted
        {"abcd", "@R! XX-XX", "AB-CD"},
        {"hello world", "@S5", "hello"},
        {"köln", "@K", "köln"},
        {"12345", "99999", "12345"},
        {"  ", "@Z", "  "},
        {"xy", "!X", "Xy"},
    };
    for (const auto& c : cases) EXPECT_EQ(xb::transform(xb::Value(c.value), c.picture), c.expected) << c.value << " " << c.picture;
}

// The mask length picks the year form: eight characters give "24", ten give "2024". An empty date
// keeps its points unless @Z blanks it, still ten wide. A value without a type gives an empty text
// whatever the mask.
TEST(Picture, DatesAndLogicals) {
    const xb::Value d(xb::Date::fromYmd(2024, 3, 5));
    EXPECT_EQ(xb::transform(d, ""), "05.03.2024");
    EXPECT_EQ(xb::transform(d, "@D"), "05.03.2024");
    EXPECT_EQ(xb::transform(d, "@E"), "05.03.24");
    EXPECT_EQ(xb::transform(d, "99.99.99"), "05.03.24");
    EXPECT_EQ(xb::transform(d, "99.99.9999"), "05.03.2024");
    EXPECT_EQ(xb::transform(xb::Value(xb::Date()), ""), "  .  .    ");
    EXPECT_EQ(xb::transform(xb::Value(xb::Date()), "@Z"), "          ");
    EXPECT_EQ(xb::transform(xb::Value(true), ""), "T");
    EXPECT_EQ(xb::transform(xb::Value(false), "Y"), "N");
    EXPECT_EQ(xb::transform(xb::Value(true), "Y"), "J");
    EXPECT_EQ(xb::transform(xb::Value(), "999"), "");
}

TEST(Picture, EntryTemplateCharacters) {
    struct Case {
        char32_t t, c;
        bool accepted;
        char32_t becomes;
    } cases[] = {
        {U'9', U'5', true, U'5'},  {U'9', U'-', true, U'-'},  {U'9', U'a', false, U'a'}, {U'A', U'ä', true, U'ä'},
        {U'A', U'1', false, U'1'}, {U'N', U'1', true, U'1'},  {U'N', U'-', false, U'-'}, {U'X', U'-', true, U'-'},
        {U'!', U'ü', true, U'Ü'},  {U'!', U'ß', true, U'ß'},  {U'Y', U'j', true, U'J'},  {U'Y', U'x', false, U'X'},
        {U'#', U' ', true, U' '},
    };
    // The two calls are independent: under Y an "x" is refused, yet it still converts to "X". A
    // caller therefore has to ask acceptsChar and not infer acceptance from the converted
    // character.
    for (const auto& c : cases) {
        // The casts print the code points as numbers; C++20 deletes streaming of char32_t to a
        // narrow stream.
        EXPECT_EQ(xb::acceptsChar(c.t, c.c), c.accepted) << static_cast<unsigned>(c.t) << " " << static_cast<unsigned>(c.c);
        EXPECT_EQ(xb::applyTemplateChar(c.t, c.c), c.becomes);
    }
}

}  // namespace
