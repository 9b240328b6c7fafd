/*
 * Checks the text functions on UTF-8 strings, where positions, lengths and widths count characters
 * and not bytes. Decoding underlies this: an invalid byte counts as one character, so damaged text
 * still has a defined length. Positions start at 1 and 0 means not found. Comparison depends on an
 * exact setting, which the comparison table passes explicitly and only the last test changes and
 * restores.
 */
#include "xb/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Umlauts take two bytes and the euro sign three, but each counts once. A stray "\xFF" and a lead
// byte cut off at the end count as one character too.
TEST(Text, LengthCountsCharacters) {
    struct Case {
        std::string text;
        std::size_t chars;
    } cases[] = {
        {"", 0}, {"abc", 3}, {"Müller", 6}, {"Straße", 6}, {"ÄÖÜäöüß", 7}, {"5 €", 3}, {"\xFF", 1}, {"a\xC3", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(xb::len(c.text), c.chars) << c.text;
}

// Each invalid byte becomes its own U+FFFD, so the three bytes of an encoded surrogate give three.
// After "\xC3" without a continuation byte, the "(" must survive as a character.
TEST(Text, DecodeReplacesInvalidBytesOneByOne) {
    struct Case {
        std::string bytes;
        std::u32string chars;
    } cases[] = {
        {"a\xC3\xA4", U"aä"},
        {"\xE2\x82\xAC", U"€"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", U"\uFFFD"},                     // cut short at the end
        {"\xC3(", U"\uFFFD("},                   // no continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong form of "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\x80", U"\uFFFD"},
    };
    for (const auto& c : cases) {
        std::u32string got;
        // The loop has no step of its own: decode moves pos past what it read. It must advance by
        // at least one byte even on invalid input, or the loop would never end.
        for (std::size_t pos = 0; pos < c.bytes.size();) got.push_back(xb::decode(c.bytes, pos));
        EXPECT_EQ(got, c.chars) << c.bytes;
        std::string back;
        for (char32_t ch : got) xb::append(back, ch);
        // Only valid input can survive the round trip. U+FFFD encodes as three bytes of its own,
        // and the byte it replaced is no longer known.
        if (got.find(U'\uFFFD') == std::u32string::npos) {
            EXPECT_EQ(back, c.bytes);
        }
    }
}

// A negative start counts back from the end: -5 in the six characters of "Müller" is the second,
// so two characters from there are "ül". A count of zero or less gives an empty text.
TEST(Text, SubstrFollowsTheOldRules) {
    struct Case {
        std::string text;
        long start;
        long count;  // -1: not given
        std::string expected;
    } cases[] = {
        {"Müller", 1, 3, "Mül"},
        {"Müller", 2, 2, "ül"},
        {"Müller", 0, 2, "Mü"},     // 0 counts as 1
        {"Müller", 3, -1, "ller"},
        {"Müller", 6, 5, "r"},
        {"Müller", 7, 2, ""},       // beyond the end
        {"Müller", 99, -1, ""},
        {"Müller", -1, -1, "r"},    // from the end
        {"Müller", -5, 2, "ül"},
        {"Müller", -6, 1, "M"},
        {"Müller", -9, 2, "Mü"},    // before the first character: from the first
        {"Müller", 2, 0, ""},
        {"Müller", 2, -3, ""},
        {"", 1, 1, ""},
    };
    for (const auto& c : cases) {
        // Since -1 stands for a missing count in this table, a negative count is exercised with -3
        // instead.
        const std::string got = c.count == -1 ? xb::substr(c.text, c.start) : xb::substr(c.text, c.start, c.count);
        EXPECT_EQ(got, c.expected) << c.text << " " << c.start << " " << c.count;
    }
}

// Counts of zero or less give an empty text, and counts past the length give the whole text
// without padding.
TEST(Text, LeftAndRight) {
    struct Case {
        long count;
        std::string left, right;
    } cases[] = {
        {0, "", ""}, {-2, "", ""}, {2, "Gr", "ße"}, {4, "Grüß", "rüße"}, {5, "Grüße", "Grüße"}, {9, "Grüße", "Grüße"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xb::left("Grüße", c.count), c.left) << c.count;
        EXPECT_EQ(xb::right("Grüße", c.count), c.right) << c.count;
    }
}

// The width is the exact result length, so a longer text is cut, and even padl keeps its start
// rather than its end. When padc has an odd number of fill characters, the extra one goes right:
// "ab" in 5 is "*ab**".
TEST(Text, PaddingCountsCharacters) {
    struct Case {
        std::string text;
        long width;
        char32_t fill;
        std::string r, l, c;
    } cases[] = {
        {"Öl", 5, U' ', "Öl   ", "   Öl", " Öl  "},
        {"Öl", 2, U' ', "Öl", "Öl", "Öl"},
        {"Köln", 2, U' ', "Kö", "Kö", "Kö"},  // longer texts keep their start
        {"ab", 4, U'ß', "abßß", "ßßab", "ßabß"},
        {"ab", 5, U'*', "ab***", "***ab", "*ab**"},
        {"ab", 0, U' ', "", "", ""},
        {"", 3, U' ', "   ", "   ", "   "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xb::padr(c.text, c.width, c.fill), c.r) << c.text << c.width;
        EXPECT_EQ(xb::padl(c.text, c.width, c.fill), c.l) << c.text << c.width;
        EXPECT_EQ(xb::padc(c.text, c.width, c.fill), c.c) << c.text << c.width;
    }
}

TEST(Text, Trimming) {
    struct Case {
        std::string text, all, l, r;
    } cases[] = {
        {"  Bär  ", "Bär", "Bär  ", "  Bär"},
        {"Bär", "Bär", "Bär", "Bär"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {" a b ", "a b", "a b ", " a b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xb::alltrim(c.text), c.all);
        EXPECT_EQ(xb::ltrim(c.text), c.l);
        EXPECT_EQ(xb::rtrim(c.text), c.r);
    }
}

// at finds the first occurrence and rat the last. In "Bärbara" the first "a" is character 5 but
// byte 6, which shows whether characters are counted. An empty needle is not found.
TEST(Text, PositionsInCharacters) {
    struct Case {
        std::string needle, hay;
        std::size_t at, rat;
    } cases[] = {
        {"a", "Bärbara", 5, 7}, {"ü", "Müller-Lüdenscheid", 2, 9}, {"x", "abc", 0, 0}, {"", "abc", 0, 0},
        {"abcd", "abc", 0, 0}, {"ll", "Müller", 3, 3}, {"l", "Müller", 3, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xb::at(c.needle, c.hay), c.at) << c.needle << " in " << c.hay;
        EXPECT_EQ(xb::rat(c.needle, c.hay), c.rat) << c.needle << " in " << c.hay;
    }
}

// ß has no single-letter capital here, so changing case keeps the number of characters. The broken
// sequences are written as adjacent literals because "\xC3ab" would read a and b as further hex
// digits.
TEST(Text, CaseOfGermanLetters) {
    struct Case {
        std::string text, up, low;
    } cases[] = {
        {"Müller", "MÜLLER", "müller"},
        {"äöü ÄÖÜ", "ÄÖÜ ÄÖÜ", "äöü äöü"},
        {"Straße", "STRAßE", "straße"},  // ß stays
        {"Café à la 5 €", "CAFÉ À LA 5 €", "café à la 5 €"},
        {"× ÷ ÿ", "× ÷ ÿ", "× ÷ ÿ"},
        {"\xC3" "ab\xC3", "\xC3" "AB\xC3", "\xC3" "ab\xC3"},  // broken sequences leave their neighbours alone
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xb::upper(c.text), c.up);
        EXPECT_EQ(xb::lower(c.text), c.low);
        std::string s = c.text;
        xb::upperInPlace(s);
        EXPECT_EQ(s, c.up);
        xb::lowerInPlace(s);
        // By now s holds the upper-case text, so it is compared with the lower case of c.up and
        // not with that of the original.
        EXPECT_EQ(s, xb::lower(c.up));
    }
    EXPECT_EQ(xb::upperChar(U'ä'), U'Ä');
    EXPECT_EQ(xb::upperChar(U'ß'), U'ß');
    EXPECT_EQ(xb::lowerChar(U'Ü'), U'ü');
}

TEST(Text, StrtranStuffSpaceReplicate) {
    EXPECT_EQ(xb::strtran("a-b-c", "-", "ää"), "aääbääc");
    // An empty search text matches nowhere and leaves the text as it is.
    EXPECT_EQ(xb::strtran("abc", "", "x"), "abc");
    // Matches are taken from the left without overlapping: the first two letters become "b" and
    // the last "a" stays.
    EXPECT_EQ(xb::strtran("aaa", "aa", "b"), "ba");
    // Start 0 counts as 1, while a negative start or one past the end appends the insert. A
    // negative count removes everything from the start on: 4, -1 with "ß" turns "Müller" into
    // "Mülß".
    struct Case {
        long start, count;
        std::string insert, expected;
    } stuffs[] = {
        {2, 1, "X", "MXller"},   {2, 0, "X", "MXüller"},  {7, 0, "X", "MüllerX"}, {9, 3, "X", "MüllerX"},
        {0, 1, "X", "Xüller"},   {-1, 2, "X", "MüllerX"}, {4, -1, "ß", "Mülß"},    {4, 99, "", "Mül"},
        {2, 1, "üü", "Müüller"},
    };
    for (const auto& c : stuffs)
        EXPECT_EQ(xb::stuff("Müller", c.start, c.count, c.insert), c.expected) << c.start << "," << c.count;
    EXPECT_EQ(xb::space(3), "   ");
    EXPECT_EQ(xb::space(-1), "");
    EXPECT_EQ(xb::replicate("ab", 3), "ababab");
    EXPECT_EQ(xb::replicate("ö", 2), "öö");
    EXPECT_EQ(xb::replicate("ab", 0), "");
}

// Only the first character decides, so "1a" is a digit and " 1" is neither. Letters include
// umlauts and ß.
TEST(Text, CharacterClasses) {
    struct Case {
        std::string text;
        bool digit, alpha;
    } cases[] = {
        {"1a", true, false}, {"a1", false, true}, {"Ärger", false, true}, {"ß", false, true},
        {"", false, false},  {" 1", false, false}, {"€", false, false},    {"-", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xb::isdigit(c.text), c.digit) << c.text;
        EXPECT_EQ(xb::isalpha(c.text), c.alpha) << c.text;
    }
}

// With the setting on, trailing blanks on either side are ignored. With it off, the left text only
// has to begin with the right one, so the order of the operands matters: "abcd" equals "abc", but
// "abc" does not equal "abcd". Blanks on the right then count, which is why "abc" sorts before
// "abc  ". compare returns 0 in the cases where eq holds.
TEST(Text, ComparisonUnderBothSettings) {
    struct Case {
        std::string a, b;
        bool exactOn, exactOff;  // "=" with the setting on and off
        int orderOn, orderOff;   // compare() with the setting on and off
    } cases[] = {
        {"abc", "abc", true, true, 0, 0},
        {"abc  ", "abc", true, true, 0, 0},   // trailing blanks ignored
        {"abc", "abc  ", true, false, 0, -1},
        {"abcd", "abc", false, true, 1, 0},   // prefix match only without exact
        {"abc", "abcd", false, false, -1, -1},
        {"abc", "", false, true, 1, 0},       // the empty right text matches all without exact
        {"", "", true, true, 0, 0},
        {"   ", "", true, true, 0, 0},
        {"Müller", "Mü", false, true, 1, 0},
        {"abd", "abc", false, false, 1, 1},
        {"Ä", "Z", false, false, 1, 1},       // code point order
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xb::eq(c.a, c.b, true), c.exactOn) << c.a << "|" << c.b;
        EXPECT_EQ(xb::eq(c.a, c.b, false), c.exactOff) << c.a << "|" << c.b;
        EXPECT_EQ(xb::compare(c.a, c.b, true), c.orderOn) << c.a << "|" << c.b;
        EXPECT_EQ(xb::compare(c.a, c.b, false), c.orderOff) << c.a << "|" << c.b;
    }
}

// Containment differs from at here: at reports 0 for an empty needle, while contains says true,
// even for an empty text.
TEST(Text, ContainmentCountsTheEmptyText) {
    EXPECT_TRUE(xb::contains("Müller", "ül"));
    EXPECT_FALSE(xb::contains("Müller", "ul"));
    EXPECT_TRUE(xb::contains("Müller", ""));
    EXPECT_TRUE(xb::contains("", ""));
    EXPECT_FALSE(xb::contains("", "a"));
}

// The setting keeps its value between calls, so it is switched back on for whatever runs later in
// the same process. The first check holds only if nothing before it left the setting off.
TEST(Text, ExactSettingStartsOn) {
    EXPECT_TRUE(xb::exactSetting());
    xb::setExactSetting(false);
    EXPECT_FALSE(xb::exactSetting());
    xb::setExactSetting(true);
}

}  // namespace
