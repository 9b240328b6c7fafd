// The GAEB 90 files an offer (D84) and a cost estimate (D82) write, byte for byte
// against records written by hand from the record layouts, and read back by the
// program's own reader of phase 83 files.
#include <gtest/gtest.h>

#include "d83_fixture.h"
#include "exchange/d83.h"
#include "exchange/gaeb90writer.h"
#include "exchange/gaebrows.h"

namespace veq::test {
namespace {

using gaeb::DocLine;

// The head shared by the tests here. Its values are repeated as literals in the expected records:
// the defaults of header() carry the date, project, client and bidder, and each expected record 99
// carries the rate of 19 as "1900" in column 22. A change to one side has to be made on the other
// as well.
gaeb::FileHead head() {
    gaeb::FileHead h;
    h.date = xb::ctod("15.05.2024");
    h.project = "Neubau Halle";
    h.client = "Hans Meier";
    h.bidder = "Elektro Muster GmbH";
    h.vat = 19;
    return h;
}

// Gives the six head records 00, 01, 02, 03, 04 and 08, numbered consecutively from `first`. With
// the default of 1 the next record is 7; a test with records in front of the head passes the
// number at which the head starts.
std::vector<std::string> header(const std::string& phase, const std::string& mask, const std::string& project = "Neubau Halle",
                                const std::string& bidder = "Elektro Muster GmbH", int first = 1) {
    // Only phase 82 puts "---" in place of an empty project or bidder. For another phase an empty
    // value stays empty, so a caller testing the placeholder has to pass both the phase and the
    // empty strings.
    const bool d82 = phase == "82";
    // The mask takes the nine columns 63 to 71 and "90" follows directly in column 72. That is why
    // some tests look for both as one string, such as "11PPP000090" at column 63.
    return {rec("00", {{11, phase}, {63, mask}, {72, "90"}}, first),
            rec("01", {{3, "Leistungsverzeichnis"}, {43, "15.05.24"}, {72, "X"}}, first + 1),
            rec("02", {{3, project.empty() && d82 ? "---" : project}}, first + 2),
            rec("03", {{3, "Hans Meier"}}, first + 3),
            rec("04", {{3, bidder.empty() && d82 ? "---" : bidder}}, first + 4),
            rec("08", {{3, "EUR   Euro"}}, first + 5)};
}

// Each line gets the same `apos`, so rows built from these lines can only be told apart by number,
// kind and text, and their order is the order in the vector.
DocLine docLine(const std::string& artsch, const std::string& epos, const std::string& text1, double menge = 0,
                double bpreis = 0, double lohn = 0, const std::string& text2 = "", const std::string& ga = "N") {
    DocLine l;
    l.apos = 10;
    l.artsch = artsch;
    // The number is padded with blanks to 15 characters, so the code under test gets trailing
    // blanks, and a comparison with a plain number has to trim first, as the tests do with rtrim.
    l.epos = xb::padr(epos, 15);
    l.text1 = text1;
    l.text2 = text2;
    l.menge = menge;
    // A line without a quantity, such as a title or a text block, gets no unit either; one with a
    // quantity is counted in "Stck", which the expected records 21 hold in column 35.
    l.me = menge != 0 ? "Stck" : "";
    l.bpreis = bpreis;
    l.lohn = lohn;
    l.ga = ga;
    return l;
}

// A title with a position of two text lines, an alternative, a text block and the end.
std::vector<DocLine> offer() {
    // The first position costs 10 + 2.5 = 12.50 apiece and 3 x 12.50 = 37.50 in all. The
    // alternative, kind "A", has a price of its own but adds nothing, so the file's sum is 37.50
    // as well.
    return {docLine("TITELANFANG", "01", "Rohbau"),
            docLine("4711", "01.001", "Kabel verlegen", 3, 10, 2.5, "NYM 3x1,5"),
            docLine("4712", "01.002", "Alternative Leuchte", 2, 10, 0, "", "A"),
            docLine("TEXTZEILE", "", "Hinweis zur Ausführung"),
            docLine("TITELENDE", "01", "")};
}

// The value of `name` in line `n` of what the reader gives.
xb::Value field(const gaeb::D83Result& r, std::size_t n, const std::string& name) {
    // A line number past the end throws through at(), which fails the test at once, while a name
    // the line doesn't hold gives a default value. A misspelt field name therefore shows up as a
    // failed comparison, not as an exception.
    for (const auto& [f, value] : r.lines.at(n))
        if (f == name) return value;
    return xb::Value();
}

// Takes the whole way of an offer: the document lines become export rows, the column widths are
// worked out from the same lines, and the records written under both are joined to the bytes of
// the file. Rows and scheme have to come from the same lines, or the numbers wouldn't match the
// mask.
std::string d84(const std::vector<DocLine>& lines, bool listPrices = true) {
    return gaeb::fileBytes(gaeb::writeD84(gaeb::rows84(lines), head(), gaeb::scheme84(lines), listPrices));
}

TEST(GaebD84, AnEmptyDocumentGivesSevenRecords) {
    std::vector<std::string> expected = header("84L", "11PPP0000");
    // With no rows the end record follows the six head records directly as number 7, with a sum
    // and a record count of zero.
    expected.push_back(rec("99", {{3, "000000000000"}, {22, "1900"}, {70, "00000"}}, 7));
    EXPECT_EQ(d84({}), d83(expected));
}

TEST(GaebD84, TitlesPositionsAlternativesAndTextBlocksAreWrittenColumnForColumn) {
    std::vector<std::string> expected = header("84L", "11PPP0000");
    // The price record 23 holds the unit price in ten digits of cents and the total in twelve:
    // 12.50 is 0000001250 and 37.50 is 000000003750. The alternative keeps its unit price but has
    // a total of zeros. Record 20 opens the text block and 26 carries its line. The end record
    // counts 11 of the twelve records from 7 to 18: the closing record 31 isn't counted.
    for (const auto& r : {rec("11", {{3, "01"}, {12, "N"}}, 7), rec("12", {{3, "Rohbau"}}, 8),
                          rec("21", {{3, "01001"}, {12, "NNNN"}, {24, "0000003.000"}, {35, "Stck"}}, 9),
                          rec("23", {{3, "01001"}, {13, "0000001250"}, {25, "000000003750"}}, 10),
                          rec("25", {{3, "Kabel verlegen"}}, 11), rec("25", {{3, "NYM 3x1,5"}}, 12),
                          rec("21", {{3, "01002"}, {12, "ANNN"}, {24, "0000002.000"}, {35, "Stck"}}, 13),
                          rec("23", {{3, "01002"}, {13, "0000001000"}, {25, "000000000000"}}, 14),
                          rec("25", {{3, "Alternative Leuchte"}}, 15), rec("20", {}, 16),
                          rec("26", {{6, "Hinweis zur Ausführung"}}, 17), rec("31", {{3, "01"}, {13, "N"}}, 18),
                          rec("99", {{3, "000000003750"}, {22, "1900"}, {70, "00011"}}, 19)})
        expected.push_back(r);
    EXPECT_EQ(d84(offer()), d83(expected));
    // The answer for the list leaves the file as it is.
    EXPECT_EQ(d84(offer(), false), d83(expected));
}

TEST(GaebD84, FreeTextInFrontOfTheHeaderAndANegativeUnitPrice) {
    std::vector<gaeb::ExportRow> rows(4);
    // Rows with the id "T1" are free text, not positions. They are written between the records T0
    // and T9, which stand in front of the head.
    rows[0].id = rows[1].id = "T1";
    rows[0].kurztext = "Vorbemerkung eins";
    rows[1].kurztext = "Vorbemerkung zwei";
    rows[2].oz = rows[2].epos = "0010";
    rows[2].art = "N";
    rows[2].menge = 1;
    rows[2].einheit = "psch";
    rows[2].ep = rows[2].gb = -12.5;
    // The copy takes over kind, quantity and unit; only the number and the prices are changed
    // below. With a quantity of 1 the total `gb` has to equal the unit price `ep`.
    rows[3] = rows[2];
    rows[3].oz = rows[3].epos = "0020";
    rows[3].ep = rows[3].gb = 20;
    const gaeb::Written w = gaeb::writeD84(rows, head(), gaeb::schemeOf("0010"), true);
    std::vector<std::string> expected = {rec("T0", {}, 1), rec("T1", {{3, "Vorbemerkung eins"}}, 2),
                                         rec("T1", {{3, "Vorbemerkung zwei"}}, 3), rec("T9", {}, 4)};
    // T0, two T1 and T9 take the numbers 1 to 4, so the head starts at 5 and the first position at
    // 11.
    for (const auto& r : header("84L", "PPPP00000", "Neubau Halle", "Elektro Muster GmbH", 5)) expected.push_back(r);
    // A negative price is written as its absolute digits with a "-" in the column in front of each
    // amount, 12 for the unit price and 24 for the total. The end record holds the signed sum,
    // -12.50 + 20.00 = 7.50. Without the second position the sum would be negative, which the
    // writer refuses.
    for (const auto& r : {rec("21", {{3, "0010"}, {12, "NNNN"}, {24, "0000001.000"}, {35, "psch"}}, 11),
                          rec("23", {{3, "0010"}, {12, "-"}, {13, "0000001250"}, {24, "-"}, {25, "000000001250"}}, 12),
                          rec("21", {{3, "0020"}, {12, "NNNN"}, {24, "0000001.000"}, {35, "psch"}}, 13),
                          rec("23", {{3, "0020"}, {13, "0000002000"}, {25, "000000002000"}}, 14),
                          rec("99", {{3, "000000000750"}, {22, "1900"}, {70, "00007"}}, 15)})
        expected.push_back(r);
    EXPECT_EQ(gaeb::fileBytes(w), d83(expected));
}

// Items a tender gave with an index beside their base's number: the mask has its index
// column, each item its index in it; the widths are the numbers' own, the index apart.
TEST(GaebD84, AnItemsIndexStandsInTheMasksIndexColumn) {
    const std::vector<DocLine> lines = {docLine("TITELANFANG", "01", "Module"),
                                        docLine("4711", "01.0010", "Modul", 1, 5),
                                        docLine("4712", "01.0010 a", "Modul als Alternative", 1, 6, 0, "", "A"),
                                        docLine("TITELENDE", "01", "")};
    const std::string bytes = d84(lines);
    // Two title columns, four for the item and one for the index make seven, and "00" fills the
    // mask up to nine; the "90" after it is already column 72. The index "a" must not widen the
    // item part to five or six.
    EXPECT_NE(bytes.find(rec("00", {{11, "84L"}, {63, "11PPPPI0090"}}, 1)), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(rec("21", {{3, "010010"}, {12, "NNNN"}, {24, "0000001.000"}, {35, "Stck"}}, 9)), std::string::npos);
    // The alternative is record 12: six head records, two for the title, then 21, 23 and 25 of the
    // first position. Its index follows the item number without a blank, so "01.0010 a" becomes
    // 010010a.
    EXPECT_NE(bytes.find(rec("21", {{3, "010010a"}, {12, "ANNN"}, {24, "0000001.000"}, {35, "Stck"}}, 12)),
              std::string::npos) << bytes;
    const std::string estimate = gaeb::fileBytes(gaeb::writeD82(gaeb::rows82(lines, false), head(), gaeb::scheme82(lines)));
    EXPECT_NE(estimate.find(rec("00", {{11, "82"}, {63, "11PPPPI00"}, {72, "90"}}, 1)), std::string::npos) << estimate;
    // Without an index the mask has no index column.
    EXPECT_NE(d84(offer()).find(rec("00", {{11, "84L"}, {63, "11PPP000090"}}, 1)), std::string::npos);
}

// The shape of a public flat-roof tender (levels 1 and 1, items 3): items 1.10 … 1.120
// and 3.10, 3.110 at depth 1 beside 2.1.10 at depth 2. Each level is as wide as its widest
// part, so no number loses a character: under the mask of the longest number (12PP)
// 1.100 would be read back as 1.10 and stand twice. The cost estimate has no index
// column either: no item carries an index.
std::vector<DocLine> mixedDepths() {
    std::vector<DocLine> lines = {docLine("TITELANFANG", "1", "Dach")};
    // The number also serves as the position's text.
    for (const char* n : {"1.10", "1.100", "1.110", "1.120"}) lines.push_back(docLine("GAEB", n, n, 1, 2));
    for (const auto& l : {docLine("TITELENDE", "1", ""), docLine("TITELANFANG", "2", "Öffnungen"),
                          docLine("TITELANFANG", "2.1", "Lichtkuppeln"), docLine("GAEB", "2.1.10", "2.1.10", 1, 3),
                          docLine("TITELENDE", "2.1", ""), docLine("TITELENDE", "2", ""),
                          docLine("TITELANFANG", "3", "Blitzschutz"), docLine("GAEB", "3.10", "3.10", 1, 4),
                          docLine("GAEB", "3.110", "3.110", 1, 5), docLine("TITELENDE", "3", "")})
        lines.push_back(l);
    return lines;
}

// The ordinal numbers of the records of `type` in a GAEB 90 file, their columns 3-11.
std::vector<std::string> ordinalsOf(const std::string& bytes, const std::string& type) {
    std::vector<std::string> out;
    // A record is 80 columns and a line end of two characters, so the next one starts 82 bytes on.
    // The condition leaves out a last piece shorter than a record instead of reading past the end.
    for (std::size_t at = 0; at + 80 <= bytes.size(); at += 82)
        if (bytes.compare(at, 2, type) == 0) out.push_back(bytes.substr(at + 2, 9));
    return out;
}

TEST(GaebD84, EachLevelIsAsWideAsItsWidestPart) {
    const std::vector<DocLine> lines = mixedDepths();
    // Each part stands right-aligned in its own columns, here 1, 1 and 3. "1.10" has no second
    // level, so that column stays blank: "1", " " and " 10", then blanks up to nine. "2.1.10"
    // fills the column and gives "21 10".
    const std::vector<std::string> items = {"1  10    ", "1 100    ", "1 110    ", "1 120    ", "21 10    ",
                                            "3  10    ", "3 110    "};
    const std::string offer = d84(lines);
    EXPECT_NE(offer.find(rec("00", {{11, "84L"}, {63, "12PPP000090"}}, 1)), std::string::npos) << offer;
    EXPECT_EQ(ordinalsOf(offer, "21"), items);
    EXPECT_EQ(ordinalsOf(offer, "23"), items);
    EXPECT_EQ(ordinalsOf(offer, "11"), (std::vector<std::string>{"1        ", "2        ", "21       ", "3        "}));
    // Cut to 74 columns because the record number stands in columns 75 to 80: the check is then
    // about the number and the price, whatever the record's place in the file.
    EXPECT_NE(offer.find(xb::left(rec("23", {{3, "1 100"}, {13, "0000000200"}, {25, "000000000200"}}), 74)), std::string::npos);
    const std::string estimate = gaeb::fileBytes(gaeb::writeD82(gaeb::rows82(lines, false), head(), gaeb::scheme82(lines)));
    EXPECT_NE(estimate.find(rec("00", {{11, "82"}, {63, "12PPP0000"}, {72, "90"}}, 1)), std::string::npos) << estimate;
    EXPECT_EQ(ordinalsOf(estimate, "23"), items);
    // Read back under its mask, every item stands under its own number, once.
    const std::vector<std::string> numbers = {"1.10", "1.100", "1.110", "1.120", "2.1.10", "3.10", "3.110"};
    // The check that matters to a recipient: decoded by the mask in the file itself, 1.10 and
    // 1.100 have to come out as two different numbers.
    EXPECT_EQ(maskedNumbers(offer, "21"), numbers);
    EXPECT_EQ(maskedNumbers(estimate, "23"), numbers);
}

// Three title levels of 3, 3 and items of 4 with an index take 11 characters: GAEB 90
// has 9 for them, and no number is cut to fit.
TEST(Gaeb90Columns, NumbersWiderThanNineCharactersDontFit) {
    const std::vector<DocLine> lines = {docLine("TITELANFANG", "001.001", "Trassen"),
                                        docLine("GAEB", "001.001.0010", "Trasse", 1, 2),
                                        docLine("GAEB", "001.001.0010 a", "Trasse verzinkt", 1, 3, 0, "", "A"),
                                        docLine("TITELENDE", "001.001", "")};
    const gaeb::Scheme s = gaeb::scheme84(lines);
    // The remaining levels are zero through the array's initialisation, so this also proves that
    // no third title level was found.
    EXPECT_EQ(s.levels, (std::array<int, 5>{3, 3}));
    EXPECT_EQ(s.position, 4);
    EXPECT_TRUE(s.index);
    // 3 + 3 + 4 and one column for the index make 11, two more than the nine columns from 3 to 11.
    EXPECT_EQ(gaeb::ordinalWidth(s, true), 11);
    EXPECT_EQ(gaeb::widthsText(s, true), "3+3+4+Index");
    EXPECT_FALSE(gaeb::fitsGaeb90(s, true));
    EXPECT_FALSE(gaeb::fitsGaeb90(gaeb::scheme82(lines), true));
    EXPECT_TRUE(gaeb::fitsGaeb90(gaeb::scheme84(mixedDepths()), false));
    EXPECT_TRUE(gaeb::fitsGaeb90(gaeb::schemeOf("12.34.5678"), true));
    // Six parts of one character would take only six columns, so the width isn't the obstacle
    // here: the number of title levels is a limit of its own.
    EXPECT_FALSE(gaeb::fitsGaeb90(gaeb::schemeOf("1.2.3.4.5.6"), false)) << "five title levels";
    // Nor is a number written into columns that can't hold it.
    for (const char* oz : {"001.001.0010 a", "001.001.0010"})
        EXPECT_THROW(gaeb::ordinal(oz, s, false), gaeb::NotWritable) << oz;
    // The scheme of "1.1.10" gives items two columns, and 100 needs three. Cutting it would give
    // the number of another item, so the call has to throw.
    EXPECT_THROW(gaeb::ordinal("1.100", gaeb::schemeOf("1.1.10"), false), gaeb::NotWritable) << "a part wider than its level";
    EXPECT_THROW(gaeb::ordinal("1.2.3.4.5.6", gaeb::schemeOf("1.2.3.4.5.6"), false), gaeb::NotWritable);
}

// An offer read before an item's index was kept apart holds it joined to the number.
// Where the parts of digits alone show the item width (leading zeros, or one width all
// share), one character more is the index; where they show none, a part in the joined
// shape is named; numbers of their own widths stand whole; a number that can't be the
// tender's is named.
TEST(GaebNumbers, JoinedIndexesAreSplitWhereTheNumbersShowTheItemWidth) {
    // Each case runs a list of numbers through answeredNumbers and states both results. In the
    // first case 01.0010 starts its item part with a zero, which sets the width at 4; 00401 has
    // five characters and is split into 0040 and index 1. In "wider than number and index" 001011
    // has six, two more than the width, so it is named and not split.
    const struct Case {
        const char* what;
        std::vector<const char*> numbers;
        // The numbers expected afterwards, in the order given. One that can't be answered stands
        // here unchanged and in `unanswerable` as well.
        std::vector<const char*> answered;
        std::vector<const char*> unanswerable;
    } cases[] = {
        {"an alternative and a digit index", {"01.0010", "01.0010a", "01.0040", "01.00401", "02.0010"},
         {"01.0010", "01.0010 a", "01.0040", "01.0040 1", "02.0010"}, {}},
        {"an index without its base", {"01.0010", "01.00201"}, {"01.0010", "01.0020 1"}, {}},
        {"kept apart already", {"01.0010", "01.0010 a", "01.0020b"}, {"01.0010", "01.0010 a", "01.0020 b"}, {}},
        {"numbers of their own widths", {"1.10", "1.100", "1.110", "2.1.10"}, {"1.10", "1.100", "1.110", "2.1.10"}, {}},
        {"wider than number and index", {"01.0010", "01.001011"}, {"01.0010", "01.001011"}, {"01.001011"}},
        {"split, it would stand twice", {"01.0010", "01.0010 a", "01.0010a"}, {"01.0010", "01.0010 a", "01.0010a"}, {"01.0010a"}},
        {"without titles", {"0010", "0010a"}, {"0010", "0010 a"}, {}},
        // Without leading zeros the one width of the parts of digits alone is the item width.
        {"items of one width, no leading zero", {"01.1000", "01.1010", "01.1010a"}, {"01.1000", "01.1010", "01.1010 a"}, {}},
        {"items of one character", {"1.1", "1.2", "1.2a"}, {"1.1", "1.2", "1.2 a"}, {}},
        // A part holding a letter sets no width: where none is known the joined shape is named.
        {"every item joined", {"01.0010a", "01.0020b"}, {"01.0010a", "01.0020b"}, {"01.0010a", "01.0020b"}},
        {"joined beside items of their own widths", {"1.10", "1.100", "1.100a", "10a"}, {"1.10", "1.100", "1.100a", "10a"},
         {"1.100a", "10a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A title in front and a text block at the end frame the positions, so each case also
        // covers lines that are no positions among the numbers.
        std::vector<DocLine> lines = {docLine("TITELANFANG", "01", "Titel")};
        for (const char* n : c.numbers) lines.push_back(docLine("E", n, "Position", 1, 2));
        lines.push_back(docLine("TEXTZEILE", "", "Text"));
        const gaeb::JoinedNumbers answered = gaeb::answeredNumbers(lines);
        std::vector<std::string> numbers;
        // Starts at 1 and stops before the last element to leave out the title and the text block
        // added above. If either of them is dropped or another line is added, these bounds have to
        // follow.
        for (std::size_t i = 1; i + 1 < answered.lines.size(); ++i) numbers.push_back(xb::rtrim(answered.lines[i].epos));
        EXPECT_EQ(numbers, std::vector<std::string>(c.answered.begin(), c.answered.end()));
        EXPECT_EQ(answered.unanswerable, std::vector<std::string>(c.unanswerable.begin(), c.unanswerable.end()));
        EXPECT_EQ(xb::rtrim(answered.lines.front().epos), "01") << "a title's number stays";
    }
}

TEST(GaebD84, DottedTitleLevelsKeepTheirPositionsApart) {
    // Under a fixed mask 11PPP0000 both positions would be 0010; the document's own
    // numbering gives the mask and keeps each title's positions apart.
    const std::vector<DocLine> lines = {docLine("TITELANFANG", "01.01", "Erdgeschoss"),
                                        docLine("4711", "01.01.0010", "Dose", 1, 5),
                                        docLine("TITELENDE", "01.01", ""),
                                        docLine("TITELANFANG", "01.02", "Obergeschoss"),
                                        docLine("4711", "01-02-0010", "Dose", 1, 5),
                                        docLine("TITELENDE", "01.02", "")};
    const std::string bytes = d84(lines);
    EXPECT_NE(bytes.find("001NNNNNN"), 0u);
    EXPECT_NE(bytes.find(rec("00", {{11, "84L"}, {63, "1122PPPP090"}}, 1)), std::string::npos);
    EXPECT_NE(bytes.find(rec("21", {{3, "01010010"}, {12, "NNNN"}, {24, "0000001.000"}, {35, "Stck"}}, 9)), std::string::npos);
    // The second position is given as "01-02-0010", so hyphens have to separate the parts just as
    // dots do. It is record 15: the first title and its position take 7 to 11, the closing record
    // 12, the second title 13 and 14.
    EXPECT_NE(bytes.find(rec("21", {{3, "01020010"}, {12, "NNNN"}, {24, "0000001.000"}, {35, "Stck"}}, 15)), std::string::npos);
    EXPECT_NE(bytes.find(rec("11", {{3, "0102"}, {12, "N"}}, 13)), std::string::npos);
}

TEST(GaebD84, SecondTextLinesAndLongTextsStayWithTheirTitleOrPosition) {
    // A title of two text lines is one title with two text records; the second line of a
    // position without a first goes with that position; a text block's line too long for
    // record 26 goes on in the next record.
    std::vector<DocLine> lines = {docLine("TITELANFANG", "01", "Rohbau", 0, 0, 0, "und Ausbau"),
                                  docLine("4711", "01.001", "", 1, 5, 0, "nur zweite Zeile"),
                                  docLine("TEXTZEILE", "", "Die Leitungen werden in den vorhandenen Kabelkanälen verlegt")};
    const std::string bytes = d84(lines);
    std::vector<std::string> expected = header("84L", "11PPP0000");
    // "verlegt" would bring the text block's first line from 52 to 60 characters, so the break
    // falls at the blank in front of it and no word is cut. The position without a first text line
    // gets one record 25, not an empty one ahead of it. The end record counts nine of these ten
    // records, again without the 31.
    for (const auto& r : {rec("11", {{3, "01"}, {12, "N"}}, 7), rec("12", {{3, "Rohbau"}}, 8),
                          rec("12", {{3, "und Ausbau"}}, 9),
                          rec("21", {{3, "01001"}, {12, "NNNN"}, {24, "0000001.000"}, {35, "Stck"}}, 10),
                          rec("23", {{3, "01001"}, {13, "0000000500"}, {25, "000000000500"}}, 11),
                          rec("25", {{3, "nur zweite Zeile"}}, 12), rec("20", {}, 13),
                          rec("26", {{6, "Die Leitungen werden in den vorhandenen Kabelkanälen"}}, 14),
                          rec("26", {{6, "verlegt"}}, 15),
                          // The title left open ends with the document.
                          rec("31", {{3, "01"}, {13, "N"}}, 16),
                          rec("99", {{3, "000000000500"}, {22, "1900"}, {70, "00009"}}, 17)})
        expected.push_back(r);
    EXPECT_EQ(bytes, d83(expected));
}

TEST(GaebD84, NestedTitlesCloseInnermostFirst) {
    const std::vector<DocLine> lines = {docLine("TITELANFANG", "01", "Rohbau"), docLine("TITELANFANG", "01.02", "Keller"),
                                        docLine("4711", "01.02.0010", "Dose", 1, 5), docLine("TITELENDE", "01.02", ""),
                                        docLine("TITELENDE", "01", "")};
    const std::string bytes = d84(lines);
    // The inner title's closing record has to come first, 14 before 15. Each carries the title's
    // full number, so 0102 ends the inner level and 01 the outer one.
    EXPECT_NE(bytes.find(rec("31", {{3, "0102"}, {13, "N"}}, 14)), std::string::npos);
    EXPECT_NE(bytes.find(rec("31", {{3, "01"}, {13, "N"}}, 15)), std::string::npos);
}

TEST(GaebD84, TheFileReadsBackThroughThePhase83Reader) {
    const auto r = gaeb::readD83(d84(offer()), {false, true, true}, {});
    ASSERT_TRUE(r.ok()) << r.refusal;
    std::vector<std::string> kinds, numbers;
    for (const auto& line : r.lines) {
        for (const auto& [name, value] : line) {
            if (name == "ARTSCH") kinds.push_back(xb::rtrim(value.text()));
            if (name == "EPOS") numbers.push_back(xb::rtrim(value.text()));
        }
    }
    // The reader gives the second text line of a position as a line of its own, "DIMTEXT". That
    // moves the alternative to index 3 and the text block to 4, which the checks below rely on.
    EXPECT_EQ(kinds, (std::vector<std::string>{"TITELANFANG", "GAEB", "DIMTEXT", "GAEB", "TEXTZEILE", "TITELENDE"}));
    // Four numbers for six lines: the second text line and the text block bring no EPOS field, or
    // an empty entry would stand here.
    EXPECT_EQ(numbers, (std::vector<std::string>{"01", "01.001", "01.002", "01"}));
    // Hides the function of the same name for the rest of this test and reads from `r` directly.
    const auto field = [&](std::size_t n, const std::string& f) {
        for (const auto& [name, value] : r.lines[n])
            if (name == f) return value;
        return xb::Value();
    };
    EXPECT_EQ(field(1, "MENGE").number(), 3);
    // The file holds a single unit price, so the 10 and the wage of 2.5 come back as one BPREIS of
    // 12.5; the split can't be recovered from it.
    EXPECT_EQ(field(1, "BPREIS").number(), 12.5);
    EXPECT_EQ(xb::rtrim(field(1, "ARTTEXT1").text()), "Kabel verlegen");
    EXPECT_EQ(xb::rtrim(field(3, "GA").text()), "A");
    EXPECT_EQ(xb::rtrim(field(4, "ARTTEXT1").text()), "Hinweis zur Ausführung");
}

TEST(GaebD82, TwoTitleLevelsGiveMask1122PPPP0) {
    const std::vector<DocLine> lines = {docLine("TITELANFANG", "01", "Rohbau"), docLine("TITELANFANG", "01.02", "Keller"),
                                        docLine("4711", "01.02.0010", "Kabel", 3, 10, 2.5),
                                        docLine("TEXTZEILE", "", "ohne Menge"),
                                        docLine("TITELENDE", "01.02", ""), docLine("TITELENDE", "01", "")};
    const gaeb::Written w = gaeb::writeD82(gaeb::rows82(lines, false), head(), gaeb::scheme82(lines));
    std::vector<std::string> expected = header("82", "1122PPPP0");
    // An estimate has no opening records for titles, no position data and no texts: each position
    // is one record 23, each title only its closing 31, here without the "N" an offer puts in
    // column 13. The text block leaves no trace, and the count is 1, for the price record alone.
    for (const auto& r : {rec("23", {{3, "01020010"}, {13, "0000001250"}, {25, "000000003750"}}, 7),
                          rec("31", {{3, "0102"}}, 8), rec("31", {{3, "01"}}, 9),
                          rec("99", {{3, "000000003750"}, {22, "1900"}, {70, "00001"}}, 10)})
        expected.push_back(r);
    EXPECT_EQ(gaeb::fileBytes(w), d83(expected));
    // A bill of quantities carries no prices.
    const gaeb::Written lv = gaeb::writeD82(gaeb::rows82(lines, true), head(), gaeb::scheme82(lines));
    // Row 6 is the first after the six head records, so it has the number 7. The position keeps
    // its record when prices are left out; its amounts are zeros, not blanks.
    EXPECT_EQ(lv.rows.at(6).gaeb, xb::left(rec("23", {{3, "01020010"}, {13, "0000000000"}, {25, "000000000000"}}, 7), 80));
}

TEST(GaebD82, OneTitleLevelGivesMask11PPP0000AndPlaceholders) {
    // No title lines at all: the mask 11PPP0000 has to come from the positions' numbers alone, and
    // without titles no closing record 31 is written.
    const std::vector<DocLine> lines = {docLine("4711", "01.001", "Kabel", 1, -12.5),
                                        docLine("4712", "01.002", "Dose", 2, 10)};
    gaeb::FileHead h = head();
    h.project.clear();
    h.bidder.clear();
    const gaeb::Written w = gaeb::writeD82(gaeb::rows82(lines, false), h, gaeb::scheme82(lines));
    // The empty strings make header() expect "---" in the records 02 and 04, to match the project
    // and bidder cleared above.
    std::vector<std::string> expected = header("82", "11PPP0000", "", "");
    for (const auto& r : {rec("23", {{3, "01001"}, {12, "-"}, {13, "0000001250"}, {24, "-"}, {25, "000000001250"}}, 7),
                          rec("23", {{3, "01002"}, {13, "0000001000"}, {25, "000000002000"}}, 8),
                          rec("99", {{3, "000000000750"}, {22, "1900"}, {70, "00002"}}, 9)})
        expected.push_back(r);
    EXPECT_EQ(gaeb::fileBytes(w), d83(expected));
}

TEST(Gaeb90Columns, NumberFormsAndOrdinals) {
    EXPECT_EQ(gaeb::quantity(12.5), "0000012.500");
    EXPECT_EQ(gaeb::quantity(0.75), "0000000.750");
    EXPECT_EQ(gaeb::quantity(1234.5), "0001234.500");
    EXPECT_EQ(gaeb::hundredths(1234.5, 10, ""), "0000123450");
    // The sign is dropped here, since the records hold it in a column of its own.
    EXPECT_EQ(gaeb::hundredths(-12.5, 10, ""), "0000001250");
    // 100000000.00 is 10000000000 in cents, eleven digits for a field of ten. The largest price
    // that fits is 99999999.99.
    EXPECT_THROW(gaeb::hundredths(100000000, 10, "EP"), gaeb::NotWritable);
    EXPECT_EQ(gaeb::vatRate(7.5), "0750");
    EXPECT_EQ(gaeb::vatRate(0), "0000");
    struct Case {
        const char* longest;
        std::array<int, 5> levels;
        int position;
        const char* oz;
        // Decides where the last part goes. "01.02" as a title fills both title levels and leaves
        // the item columns blank; as a position its 02 would belong in the item columns, as 0010
        // does in "01.0010", which leaves the second level blank.
        bool title;
        const char* ordinal;
    };
    for (const Case& c : std::vector<Case>{{"01.02.0010", {2, 2}, 4, "01.02.0010", false, "01020010 "},
                                           {"01.02.0010", {2, 2}, 4, "1.2.10", false, " 1 2  10 "},
                                           {"01.02.0010", {2, 2}, 4, "01.0010", false, "01  0010 "},
                                           {"01.02.0010", {2, 2}, 4, "01.02", true, "0102     "},
                                           {"01.02.0010", {2, 2}, 4, "01", true, "01       "},
                                           {"1.10.100.5", {1, 2, 3}, 1, "1.10.100.5", false, "1101005  "},
                                           {"0010", {}, 4, "0010", false, "0010     "},
                                           {"01.0010", {2}, 4, "1.10 a", false, " 1  10a  "},
                                           {"01 a.0010", {4}, 4, "01 a", true, "01 a     "},
                                           {"1.1.100", {1, 1}, 3, "1.100", false, "1 100    "},
                                           {"1.1.100", {1, 1}, 3, "2.1.10", false, "21 10    "},
                                           {"1.1.100", {1, 1}, 3, "2.1", true, "21       "}}) {
        // The widths come from one number, `longest`, and `oz` is then written under them, so a
        // case can put a shorter or shallower number under a wider scheme. "1.10 a" under
        // "01.0010" gives " 1", "  10" and then the index "a" in the next column.
        const gaeb::Scheme s = gaeb::schemeOf(c.longest);
        EXPECT_EQ(s.levels, c.levels) << c.longest;
        EXPECT_EQ(s.position, c.position) << c.longest;
        EXPECT_EQ(gaeb::ordinal(c.oz, s, c.title), c.ordinal) << c.oz;
    }
}

TEST(Gaeb90Columns, ValuesTheColumnsCannotHoldRefuseTheFile) {
    std::vector<gaeb::ExportRow> rows(1);
    rows[0].oz = "0010";
    rows[0].art = "N";
    rows[0].menge = 1;
    // The only position is negative, so the sum is -5 too. A negative unit price alone is allowed,
    // as the test with the free text shows; it is the sum that has no place for a sign.
    rows[0].ep = rows[0].gb = -5;
    try {
        gaeb::writeD84(rows, head(), gaeb::schemeOf("0010"), true);
        ADD_FAILURE() << "a negative sum has no sign column";
    } catch (const gaeb::NotWritable& e) {
        EXPECT_NE(e.why.find("negativ"), std::string::npos);
    }
    // In cents this is 12345678900, eleven digits for the ten of the unit price. The message has
    // to name the position and the amount, so that the user can find the line.
    rows[0].ep = rows[0].gb = 123456789;
    try {
        gaeb::writeD84(rows, head(), gaeb::schemeOf("0010"), true);
        ADD_FAILURE() << "a unit price of nine digits before the point";
    } catch (const gaeb::NotWritable& e) {
        EXPECT_NE(e.why.find("Position 0010: der Einheitspreis 123456789,00"), std::string::npos) << e.why;
    }
}

// The program reads its own offers back under the numbers it wrote: levels of one
// character beside items of two and three (the flat-roof shape), an index apart.
TEST(GaebD84, AnOfferReadsBackUnderTheNumbersItWasWrittenWith) {
    for (const std::vector<std::string>& numbers :
         std::vector<std::vector<std::string>>{{"1.10", "1.20", "1.100", "2.1.10", "2.1.20", "3.10", "3.110"},
                                               {"01.01.01.001", "01.01.02.001", "01.02.01.001"},
                                               {"01.0010", "01.0010 a", "02.0020"}}) {
        SCOPED_TRACE(numbers.front());
        std::vector<DocLine> lines;
        std::vector<std::string> open;  // the titles of the numbers before, outermost first
        for (const std::string& number : numbers) {
            // Everything in front of the last dot is the title's number. An index follows after a
            // blank and holds no dot, so "01.0010 a" still gives "01".
            const std::string titles = number.substr(0, number.rfind('.'));
            std::vector<std::string> wanted;
            // Collects the number of each enclosing title, outermost first: "01.02.01" gives 01,
            // then 01.02, and the line after the loop adds 01.02.01 itself.
            for (std::size_t dot = titles.find('.'); dot != std::string::npos; dot = titles.find('.', dot + 1))
                wanted.push_back(titles.substr(0, dot));
            wanted.push_back(titles);
            std::size_t same = 0;
            while (same < open.size() && same < wanted.size() && open[same] == wanted[same]) ++same;
            for (; open.size() > same; open.pop_back()) lines.push_back(docLine("TITELENDE", open.back(), ""));
            // The body runs before the push_back, so both use the same open.size(): the title line
            // written is the one then noted as open.
            for (; open.size() < wanted.size(); open.push_back(wanted[open.size()]))
                lines.push_back(docLine("TITELANFANG", wanted[open.size()], "Titel"));
            lines.push_back(docLine("4711", number, "Position", 1, 5));
        }
        // Closes what the last position left open, so that the document ends with its titles
        // balanced.
        for (; !open.empty(); open.pop_back()) lines.push_back(docLine("TITELENDE", open.back(), ""));
        const auto r = gaeb::readD83(d84(lines), {false, false, true}, {});
        ASSERT_TRUE(r.ok()) << r.refusal;
        std::vector<std::string> read;
        for (std::size_t i = 0; i < r.lines.size(); ++i)
            if (xb::rtrim(field(r, i, "ARTSCH").text()) == "GAEB") read.push_back(xb::rtrim(field(r, i, "EPOS").text()));
        // Compares order and count too: a number read back as its neighbour, lost or standing
        // twice fails here.
        EXPECT_EQ(read, numbers);
    }
}

}  // namespace
}  // namespace veq::test
