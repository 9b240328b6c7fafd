// A GAEB 90 bill of quantities read into the lines it gives, and the files refused whole.
#include <gtest/gtest.h>

#include <map>

#include "d83_fixture.h"
#include "exchange/d83.h"
#include "xb/number.h"

namespace veq::test {
namespace {

using gaeb::D83Options;
using gaeb::D83Result;
using gaeb::readD83;

// A line's fields as text ("380", "GAEB", "12.35"), trimmed.
std::map<std::string, std::string> fields(const gaeb::Line& line) {
    std::map<std::string, std::string> out;
    // Both kinds of value end up as trimmed text, so a number is compared as it prints, with its
    // decimals: 12.5 stored with two decimals must read "12.50".
    for (const auto& [name, v] : line)
        out[name] = v.isText() ? xb::alltrim(v.text()) : xb::alltrim(xb::str(v.num()));
    return out;
}

// Gives one entry for each line, in line order, so the same index in two columns means the same
// line. A field the line doesn't have reads as "", because operator[] on the map adds it empty; a
// blank field and an absent one look alike here.
std::vector<std::string> column(const D83Result& r, const std::string& field) {
    std::vector<std::string> out;
    for (const auto& l : r.lines) out.push_back(fields(l)[field]);
    return out;
}

TEST(D83Quantity, ThousandthsWithoutAPointDecimalsAsWrittenWithOne) {
    struct Case {
        const char* field;
        double value;
        bool finer;
    };
    for (const Case& c : std::vector<Case>{{"00000015000", 15, false},
                                            {"      12.500", 12.5, false},
                                            {"       12.5", 12.5, false},
                                            {"       12,5", 12.5, false},
                                            {"00000012345", 12.345, true},
                                            {"     12.3450", 12.345, true},
                                            {"           ", 0, false},
                                            {"00010000000", 10000, false}}) {
        const auto q = gaeb::d83Quantity(c.field);
        // ASSERT and not EXPECT: q is dereferenced next, and an empty result must end the test
        // before that.
        ASSERT_TRUE(q) << c.field;
        EXPECT_DOUBLE_EQ(q->value, c.value) << c.field;
        EXPECT_EQ(q->finer, c.finer) << c.field;
    }
    // A letter, a second point and a sign each give no value. The sign of a quantity has its own
    // column 23, in front of the field.
    for (const char* bad : {"0000001a000", "  1.2.3", "   -12"}) EXPECT_FALSE(gaeb::d83Quantity(bad)) << bad;
}

TEST(D83Records, EachLineEndEndsARecordTheLastAlsoWithoutOne) {
    EXPECT_EQ(gaeb::records("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // CR LF counts as one line end. The second one closes an empty record, and nothing is added
    // after the last line end.
    EXPECT_EQ(gaeb::records("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(gaeb::records("M\x81ller\n"), (std::vector<std::string>{"Müller"}));  // code page 850
    // A byte-order mark is passed over: the file reads as the same file without it.
    EXPECT_EQ(gaeb::records("\xEF\xBB\xBF" "a\r\nb"), (std::vector<std::string>{"a", "b"}));
}

TEST(D83Reading, TitlesPositionsTextsAndTitleEndsBehindAnEmptyDocument) {
    const D83Result r = readD83(d83(twoLevelBill()), {true, true, true}, {});
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(column(r, "ARTSCH"), (std::vector<std::string>{"TEXTZEILE", "TITELANFANG", "TITELANFANG", "GAEB",
                                                             "TEXTZEILE", "GAEB", "TITELENDE", "TITELENDE"}));
    // The columns are compared line by line: index 3 is the first position, 4 its long text, 5 the
    // second position. The first record 26 repeats the short text and gives no line of its own, so
    // only "aus Kunststoff, grau" follows.
    EXPECT_EQ(column(r, "APOS"), (std::vector<std::string>{"120", "170", "280", "380", "400", "440", "460", "480"}));
    // EPOS joins the mask's parts with points, while TEIL below keeps the title's digits
    // unseparated (01.01 against 0101). A title end carries the number of the title it closes, and
    // text lines have no number.
    EXPECT_EQ(column(r, "EPOS"), (std::vector<std::string>{"", "01", "01.01", "01.01.0010", "", "01.01.0020", "01.01", "01"}));
    EXPECT_EQ(column(r, "TEIL"), (std::vector<std::string>{"", "01", "0101", "0101", "0101", "0101", "0101", "01"}));
    EXPECT_EQ(column(r, "ARTTEXT1"), (std::vector<std::string>{"Vertragstext eins", "Rohbau", "Elektroinstallation",
                                                               "Kabelkanal verlegen", "aus Kunststoff, grau",
                                                               "Alternative Leuchte", "", ""}));
    auto first = fields(r.lines[3]);
    EXPECT_EQ(first["MENGE"], "12.35");  // 12.345 rounded, and counted
    EXPECT_EQ(first["ME"], "m³");
    // A price counts hundredths where a quantity counts thousandths: 0000012345 is 123.45 here,
    // but the same digits as a quantity gave 12.345.
    EXPECT_EQ(first["BPREIS"], "123.45");
    EXPECT_EQ(first["GA"], "N");  // its long text repeating the short text leaves it as it is
    auto second = fields(r.lines[5]);
    // The minus comes from column 23 and the 12.5 from the field beginning at column 24.
    EXPECT_EQ(second["MENGE"], "-12.50");
    EXPECT_EQ(second["GA"], "A");  // a lower-case e
    EXPECT_EQ(r.positions, 2u);
    // Only 12.345 lost a digit to the two decimals; -12.5 fits and isn't counted.
    EXPECT_EQ(r.roundedQuantities, 1u);
}

TEST(D83Reading, WithoutOptionsOnlyPositionsFollowTheLastLine) {
    const D83Result r = readD83(d83(twoLevelBill()), {}, {250, "07", 40});
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(column(r, "ARTSCH"), (std::vector<std::string>{"GAEB", "GAEB"}));
    EXPECT_EQ(column(r, "APOS"), (std::vector<std::string>{"390", "430"}));
}

TEST(D83Reading, ATitleEndBeforeTheNextTitleClosesItsTitleOnly) {
    // 11/12/31/11: each title its own head with its own text; a position after the inner
    // title's end belongs to the outer title again.
    const D83Result r = readD83(d83({rec("00", {{63, "1122PPPPI"}}), rec("11", {{3, "01"}}), rec("12", {{3, "Eins"}}),
                                     rec("11", {{3, "0101"}}), rec("12", {{3, "Innen"}}), rec("31", {{3, "0101"}}),
                                     rec("21", {{3, "01  0030"}, {24, "00000001000"}}), rec("25", {{3, "Außen"}}),
                                     rec("31", {{3, "01"}}), rec("11", {{3, "02"}}), rec("12", {{3, "Zwei"}}),
                                     rec("99")}),
                                {false, false, true}, {});
    ASSERT_TRUE(r.ok()) << r.refusal;
    // Title ends come only from records 31: title 02 is still open at record 99, and no TITELENDE
    // is made up for it. The running numbers are all 000000 in this file, which doesn't refuse it.
    EXPECT_EQ(column(r, "ARTSCH"), (std::vector<std::string>{"TITELANFANG", "TITELANFANG", "TITELENDE", "GAEB",
                                                             "TITELENDE", "TITELANFANG"}));
    EXPECT_EQ(column(r, "ARTTEXT1"), (std::vector<std::string>{"Eins", "Innen", "", "Außen", "", "Zwei"}));
    EXPECT_EQ(column(r, "TEIL"), (std::vector<std::string>{"01", "0101", "0101", "01", "01", "02"}));
    // In "01  0030" the second level of the mask 1122PPPPI is blank and is left out, giving
    // 01.0030 and not 01..0030.
    EXPECT_EQ(column(r, "EPOS")[3], "01.0030");
}

// No record 00 is needed as long as no record carries an ordinal number; a position without a mask
// before it is refused, as the last test shows.
TEST(D83Reading, TwoDimensionTextsOutsideAPositionGiveOneLine) {
    const D83Result r = readD83(d83({rec("25", {{3, "Maße eins"}}), rec("25", {{3, "Maße zwei"}}), rec("99")}), {}, {});
    ASSERT_TRUE(r.ok()) << r.refusal;
    // Must stop the test on a wrong count, since lines[0] is read next.
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(fields(r.lines[0])["ARTSCH"], "DIMTEXT");
    EXPECT_EQ(fields(r.lines[0])["ARTTEXT2"], "Maße zwei");
}

TEST(D83Reading, AMalformedFileIsRefusedNamingItsLine) {
    struct Case {
        std::vector<std::string> records;
        std::string named;
    };
    // Each case spoils one record of a good bill. The vector counts from 0 and the messages from
    // 1, so index 11 is "Zeile 12".
    std::vector<std::string> typeAt12 = twoLevelBill();
    typeAt12[11] = rec("XY", {{3, "kaputt"}});
    std::vector<std::string> letterInQuantity = twoLevelBill();
    letterInQuantity[6] = rec("21", {{3, "01010010"}, {24, "0000001234x"}});
    std::vector<std::string> letterInPrice = twoLevelBill();
    // The comma that a quantity may have is refused in a price.
    letterInPrice[7] = rec("23", {{13, "00000123,4"}});
    std::vector<std::string> tooMuch = twoLevelBill();
    // 10000000 thousandths are 10000, a well-formed quantity just above the largest one allowed.
    tooMuch[6] = rec("21", {{3, "01010010"}, {24, "00010000000"}});
    std::vector<std::string> noEnd = twoLevelBill();
    noEnd.pop_back();
    std::vector<std::string> emptyLine = twoLevelBill();
    emptyLine.insert(emptyLine.begin() + 2, "\r\n");
    // A record longer than 80 would lose its end, a shorter one bring its running number
    // into its text.
    std::vector<std::string> longer = twoLevelBill();
    // The strings are UTF-8 here, where the ³ of this record takes two bytes. The reader's 81
    // counts characters, after d83() has made each one byte of code page 850.
    longer[6].insert(70, "x");
    std::vector<std::string> shorter = twoLevelBill();
    shorter[8].erase(70, 1);
    std::vector<std::string> longEnd = twoLevelBill();
    longEnd.back().insert(5, "x");
    for (const Case& c : std::vector<Case>{{typeAt12, "Zeile 12: keine Satzart"},
                                            {letterInQuantity, "Zeile 7: die Menge"},
                                            {letterInPrice, "Zeile 8: der Preis"},
                                            {tooMuch, "Zeile 7: die Menge 00010000000 ist größer als 9999,99"},
                                            {noEnd, "Zeile 15: die Datei endet ohne Endesatz \"99\""},
                                            {emptyLine, "Zeile 3: keine Satzart"},
                                            {longer, "Zeile 7: der Satz hat 81 Zeichen, ein Satz von GAEB 90 hat 80"},
                                            {shorter, "Zeile 9: der Satz hat 79 Zeichen, ein Satz von GAEB 90 hat 80"},
                                            {longEnd, "Zeile 16: der Satz hat 81 Zeichen, ein Satz von GAEB 90 hat 80"}}) {
        const D83Result r = readD83(d83(c.records), {true, true, true}, {});
        // Not even the lines read before the bad record are handed out, so a caller can't store
        // half a bill.
        EXPECT_TRUE(r.lines.empty()) << c.named;
        EXPECT_NE(r.refusal.find(c.named), std::string::npos) << r.refusal;
    }
}

// As above, the two positions come 140 and 180 behind the last line at a step of 40. Behind 999800
// that is 999940 and 999980, which fit; behind 999880 the first would already be 1000020.
TEST(D83Reading, LineNumbersPast999999RefuseTheFile) {
    const D83Result r = readD83(d83(twoLevelBill()), {}, {999880, "", 40});
    EXPECT_TRUE(r.lines.empty());
    EXPECT_NE(r.refusal.find("999999"), std::string::npos) << r.refusal;
    EXPECT_TRUE(readD83(d83(twoLevelBill()), {}, {999800, "", 40}).ok());
}

// A tender's numbers are read by its own mask, whatever the widths of its levels and
// however many it has: three title levels of two characters, levels of one character
// beside items of two and three, an index apart behind its item.
TEST(D83Reading, EveryNumberIsReadByTheTendersOwnMask) {
    struct Case {
        const char* mask;
        std::vector<std::pair<const char*, const char*>> records;  // type and ordinal
        std::vector<std::string> numbers;                          // the lines' EPOS in order
    };
    for (const Case& c : std::vector<Case>{
             {"112233PPP",
              {{"11", "01"}, {"11", "0101"}, {"11", "010101"}, {"21", "010101001"}, {"21", "010101002"},
               {"31", "010101"}, {"11", "010102"}, {"21", "010102001"}, {"21", "010102002"}, {"31", "010102"},
               {"31", "0101"}, {"31", "01"}},
              {"01", "01.01", "01.01.01", "01.01.01.001", "01.01.01.002", "01.01.01", "01.01.02", "01.01.02.001",
               "01.01.02.002", "01.01.02", "01.01", "01"}},
             {"12PPP0000",
              {{"11", "1"}, {"11", "11"}, {"21", "1110"}, {"31", "11"}, {"21", "1 10"}, {"31", "1"}, {"11", "2"},
               {"11", "25"}, {"21", "25100"}, {"31", "25"}, {"31", "2"}},
              {"1", "1.1", "1.1.10", "1.1", "1.10", "1", "2", "2.5", "2.5.100", "2.5", "2"}},
             {"11PPPPI00",
              {{"11", "01"}, {"21", "010010"}, {"21", "010010a"}, {"31", "01"}},
              {"01", "01.0010", "01.0010 a", "01"}}}) {
        SCOPED_TRACE(c.mask);
        std::vector<std::string> records = {rec("00", {{63, c.mask}})};
        // The mask splits by column, not by length: under 12PPP0000, "1110" is 1, 1 and 10, so
        // 1.1.10, while "1 10" has a blank second level and gives 1.10. Under 11PPPPI00 the index
        // makes 01.0010 a a number of its own, not a second 01.0010.
        for (const auto& [type, ordinal] : c.records) {
            // Titles get an empty text at column 24, which leaves their record unchanged. The type
            // is a const char*, so it's made a string to compare its characters and not its
            // address.
            records.push_back(rec(type, {{3, ordinal}, {24, std::string(type) == "21" ? "00000001000" : ""}}));
            // The short text follows only a position; outside one, a record 25 would give a
            // DIMTEXT line and an extra entry in the column compared below.
            if (std::string(type) == "21") records.push_back(rec("25", {{3, "Position"}}));
        }
        records.push_back(rec("99"));
        const D83Result r = readD83(d83(records), {false, false, true}, {});
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_EQ(column(r, "EPOS"), c.numbers);
    }
}

// A tender the program can't read whole under its own numbers is refused, naming the line.
TEST(D83Reading, ATenderItsMaskCannotReadWholeIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
        const char* refusal;
    };
    for (const Case& c : std::vector<Case>{
             {"five title levels", {rec("00", {{63, "12345PPPP"}}), rec("99")},
              "Zeile 1: die OZ-Maske \"12345PPPP\" hat mehr als vier Titelebenen"},
             {"a position before the mask", {rec("21", {{3, "010010"}, {24, "00000001000"}}), rec("99")},
              "Zeile 1: die Ordnungszahl steht vor der OZ-Maske (Satz 00)"},
             {"no column for the position",
              {rec("00", {{63, "11220000 "}}), rec("21", {{3, "0102"}, {24, "00000001000"}}), rec("99")},
              "Zeile 2: die OZ-Maske \"11220000 \" hat keine Stellen für die Position"},
             {"a character where the mask has no part",
              {rec("00", {{63, "11PPP0000"}}), rec("21", {{3, "01001  7"}, {24, "00000001000"}}), rec("99")},
              "Zeile 2: die Ordnungszahl \"01001  7 \" passt nicht zur OZ-Maske \"11PPP0000\""},
             {"one number twice",
              {rec("00", {{63, "11PPP0000"}}), rec("21", {{3, "01001"}, {24, "00000001000"}}),
               rec("21", {{3, "01001"}, {24, "00000002000"}}), rec("99")},
              "Zeile 3: die Ordnungszahl 01.001 steht zweimal in der Datei"}}) {
        SCOPED_TRACE(c.what);
        const D83Result r = readD83(d83(c.records), {false, false, true}, {});
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.lines.empty());
        // The whole message is compared, including the ordinal with its trailing blank: it is
        // quoted in all nine columns of the mask.
        EXPECT_EQ(r.refusal, c.refusal);
    }
}

}  // namespace
}  // namespace veq::test
