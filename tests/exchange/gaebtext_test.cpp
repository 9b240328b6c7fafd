// The number forms and the text split of GAEB 90 records, as case tables.
#include <gtest/gtest.h>

#include "exchange/gaebtext.h"
#include "exchange/itemindex.h"

namespace veq::gaeb {
namespace {

// An item's index behind its number, parted by one blank; every other number stands whole.
TEST(GaebItemIndex, OnlyOneCharacterBehindOneBlankIsAnIndex) {
    EXPECT_EQ(withIndex("01.0010", "a"), "01.0010 a");
    // An empty index adds no blank, so the number of an item without index stays exactly as it
    // was.
    EXPECT_EQ(withIndex("01.0010", ""), "01.0010");
    // Blanks at both ends go first: " 1.2.0020 1   " becomes "1.2.0020 1", whose last character
    // stands alone behind one blank and is the index. Two blanks, two characters, a "-" or a
    // number ending in a point leave the whole text as the number, with an empty index.
    const struct {
        const char* ordinal;
        const char* number;
        const char* index;
    } cases[] = {{"01.0010 a", "01.0010", "a"}, {" 1.2.0020 1   ", "1.2.0020", "1"}, {"0010 _", "0010", "_"},
                 {"01.0010a", "01.0010a", ""},   {"01.100", "01.100", ""},         {"1  10", "1  10", ""},
                 {"1  1", "1  1", ""},           {"01.0010 ab", "01.0010 ab", ""}, {"0010 -", "0010 -", ""},
                 {"01. a", "01. a", ""},         {" a", "a", ""},                  {"", "", ""}};
    for (const auto& c : cases) {
        const Indexed i = indexed(c.ordinal);
        // The ordinal is streamed because a failed EXPECT lets the loop go on, and only this text
        // tells which row failed.
        EXPECT_EQ(i.number, c.number) << c.ordinal;
        EXPECT_EQ(i.index, c.index) << c.ordinal;
    }
}

TEST(GaebMask, CountsLevelsAndPositionIgnoringEverythingElse) {
    // Each digit names its level and its repetitions give the width: two "1" make level[0] 2, four
    // "P" make the position 4. A level the mask doesn't name has width 0.
    const Mask a = maskOf("11PPPP   ");
    EXPECT_EQ(a.level[0], 2);
    EXPECT_EQ(a.position, 4);
    EXPECT_EQ(a.level[1], 0);
    const Mask b = maskOf("1122PPPPI");
    EXPECT_EQ(b.level[0], 2);
    EXPECT_EQ(b.level[1], 2);
    EXPECT_EQ(b.position, 4);
}

TEST(GaebSplit, AtTheLastBlankWithinTheWidthTheRestAtMost80) {
    struct Case {
        std::string text;
        long width;
        std::string first, rest;
    };
    // Ten characters more than the rest may hold: the split keeps the first 80 and drops the
    // others.
    const std::string long90(90, 'x');
    // With width 5, "ab cdef" parts at its blank, which belongs to neither half, while "ab  cd ef"
    // parts at the second blank and keeps the first one in "ab ". In "abcde fgh" the blank is the
    // sixth character, outside the width, so the text is cut hard and the rest keeps its leading
    // blank.
    for (const Case& c : std::vector<Case>{{"abcde", 5, "abcde", ""},
                                            {"abcdef", 5, "abcde", "f"},
                                            {"ab cdef", 5, "ab", "cdef"},
                                            {" abcdef", 5, "", "abcdef"},
                                            {"ab  cd ef", 5, "ab ", "cd ef"},
                                            {"abcde fgh", 5, "abcde", " fgh"},
                                            {"", 5, "", ""},
                                            {"a " + long90, 3, "a", long90.substr(0, 80)}}) {
        const Split s = artteile(c.text, c.width);
        EXPECT_EQ(s.first, c.first) << c.text;
        EXPECT_EQ(s.rest, c.rest) << c.text;
    }
}

// Every number read by the mask's columns, whatever the widths and the number of levels:
// a blank level left out, the index apart behind the position; characters where the mask
// has no part are told.
TEST(GaebNumberForms, EveryPartWhereTheMaskPutsIt) {
    struct Case {
        const char* mask;
        const char* ordinal;
        const char* title;
        const char* position;
        // True where a character stands in a column the mask gives to no part, as the "7" under a
        // "0" of "11PPP0000"; title and position are still formed without it.
        bool lost;
    };
    // Under "1122PPPPI" the ordinal "01020030a" falls into "01", "02", "0030" and "a". Blanks that
    // fill up a part are dropped: "1110     " under "12PPP0000" has the position "10 " and gives
    // "1.1.10". Without a position, the position form equals the title form.
    for (const Case& c : std::vector<Case>{{"1122PPPPI", "01020030 ", "01.02", "01.02.0030", false},
                                            {"1122PPPPI", "01  0030 ", "01", "01.0030", false},
                                            {"1122PPPPI", "01020030a", "01.02", "01.02.0030 a", false},
                                            {"112233PPP", "010102002", "01.01.02", "01.01.02.002", false},
                                            {"112233PPP", "0101     ", "01.01", "01.01", false},
                                            {"12PPP0000", "1110     ", "1.1", "1.1.10", false},
                                            {"12PPP0000", "25100    ", "2.5", "2.5.100", false},
                                            {"12PPP0000", "1 10     ", "1", "1.10", false},
                                            {"1PPPP0000", " 0010    ", "", "0010", false},
                                            {"11PPP0000", "01001  7 ", "01", "01.001", true},
                                            {"PPPP     ", "0030     ", "", "0030", false}}) {
        const OrdinalParts parts = ordinalParts(c.ordinal, maskOf(c.mask));
        EXPECT_EQ(titleForm(parts), c.title) << c.mask << " " << c.ordinal;
        EXPECT_EQ(positionForm(parts), c.position) << c.mask << " " << c.ordinal;
        EXPECT_EQ(parts.lost, c.lost) << c.mask << " " << c.ordinal;
    }
    EXPECT_EQ(titleDigits("01.01"), "0101");
    // Counts the levels, not their columns: six digits, three levels.
    EXPECT_EQ(maskOf("112233PPP").levels(), 3);
    EXPECT_EQ(maskOf("1122PPPPI").index, 1);
}

}  // namespace
}  // namespace veq::gaeb
