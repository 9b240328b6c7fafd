// The GAEB DA 2000 text import: its text functions by case tables, the lines a hand-made
// file gives, the files it refuses naming their line, and "(6) Gaeb 2000" through its
// dialogs on the offer of the editor's fixture, every way out leaving it as it was.
#include <filesystem>
#include <new>

#include <fstream>
#include <map>
#include <iterator>

#include "dbf/error.h"
#include "dbf/filelock.h"
#include "exchange/exchangeactions.h"
#include "editor/importzeilen.h"
#include "exchange/gaeb2000.h"
#include "exchange/gaeb2000read.h"
#include "exchange/gaeb2000text.h"
#include "exchange/x83.h"
#include "ui/getlist.h"
#include "gaeb_editor_fixture.h"
#include "xb/codepage.h"
#include "xb/number.h"
#include "support/scopedhook.h"

namespace veq::test {
namespace {

// Opened in binary so that line ends and single-byte umlauts arrive as stored; later tests search
// for "\r\n" and convert from CP1252. A file that can't be opened gives an empty string, not an
// error.
std::string fixture(const std::string& name = "lv2000.txt") {
    std::ifstream in(std::string(VEQ_FIXTURES) + "/gaeb/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives a column as text, whatever its type: a number in plain form, a text without its padding. A
// column the line doesn't have gives an empty string, so an expected "" can't tell a missing
// column from an empty one.
std::string field(const gaeb::Line& line, const std::string& name) {
    for (const auto& [n, v] : line)
        if (n == name) return v.isNumber() ? xb::plain(v.num()) : xb::rtrim(v.text());
    return {};
}

TEST(Gaeb2000Text, TagsValuesAndEscapes) {
    struct Case {
        const char* line;
        const char* tag;
        const char* value;
    };
    // Both functions see the same line. The tag comes back in capitals with its brackets, the
    // value without outer blanks and without the end mark, in either case or missing. A block line
    // such as "#begin[POSITION]" starts with no bracket and gives neither tag nor value.
    for (const Case& c : std::vector<Case>{{"[OZ]01.02.0030[end]", "[OZ]", "01.02.0030"},
                                           {"[ME]m2[end]", "[ME]", "m2"},
                                           {"[me] m2 [end]  ", "[ME]", "m2"},
                                           {"[OZ]01.02.0030", "[OZ]", "01.02.0030"},
                                           {"[ME][end]", "[ME]", ""},
                                           {"#begin[POSITION]", "", ""},
                                           {"[BEZ]Rohbau [END]", "[BEZ]", "Rohbau"}}) {
        EXPECT_EQ(gaeb::tagOf(c.line), c.tag) << c.line;
        EXPECT_EQ(gaeb::prkuerzen(c.line), c.value) << c.line;
    }
    struct Escape {
        const char* text;
        const char* letters;
    };
    for (const Escape& e : std::vector<Escape>{{"\\u252;ber", "über"},
                                               {"f\\u252;r f\\u252;nf", "für fünf"},
                                               {"\\'fc\\'FC\\'c4\\'df\\'f6", "üüÄßö"},
                                               {"Stra\\u223?e", "Straße"},
                                               {"\\u8364; 5", "€ 5"},
                                               {"ohne", "ohne"},
                                               {"\\u", "\\u"}})
        EXPECT_EQ(gaeb::umlautkor(e.text), e.letters) << e.text;
}

TEST(Gaeb2000Text, DescriptionsLoseTheirMarkUpAndNothingOfTheirText) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // Longer than one row of the text display, and set behind an escape below, to show that
    // replacing the escape does not shorten what follows.
    const std::string many = std::string(150, 'x');
    // Font table, colour table and generator groups vanish with their content, while escaped
    // braces stay as characters. A paragraph mark or a line break becomes one blank, and none is
    // left at the end. The rows with six or seven marks show that replacing does not stop after
    // the first few.
    for (const Case& c : std::vector<Case>{
             {"{\\rtf1\\ansi{\\fonttbl{\\f1 Arial;}}\\pard\\ql \\fs20\\f1 Mauerwerk abbrechen\\par}", "Mauerwerk abbrechen"},
             {"{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}\\pard Zeile eins\\par Zeile zwei\\par}", "Zeile eins Zeile zwei"},
             {"{\\*\\generator Writer;}Text", "Text"},
             {"Mauer\\'e4nde\r\nneu[end]", "Mauerände neu"},
             {"a\\par b\\par c\\par d\\par e\\par f\\par g", "a b c d e f g"},
             {"\\u252;\\u252;\\u252;\\u252;\\u252;\\u252;", "üüüüüü"},
             {"geschweifte \\{ Klammer \\}", "geschweifte { Klammer }"},
             {"kurz[end] lang", "kurz lang"},
             {"", ""}})
        EXPECT_EQ(gaeb::suchtexttrim(c.text), c.plain) << c.text;
    EXPECT_EQ(gaeb::suchtexttrim("\\u252;" + many), "ü" + many) << "nothing behind an escape is cut";
}

TEST(Gaeb2000Text, APositionTextInTheTwoFields) {
    struct Case {
        const char* text;
        long w1, w2;
        const char* first;
        const char* second;
        std::vector<std::string> rest;
    };
    // Text breaks at blanks. With widths 10 and 12, "Kabel verlegen" has 14 characters, so "Kabel"
    // stands alone; "verlegen in" has 11 and fits, and "Rohr" would make it 16, so it goes to the
    // rest. A word of exactly 10 fits, while one of 15 is split after the tenth letter.
    for (const Case& c : std::vector<Case>{
             {"", 10, 10, "", "", {}},
             {"passt", 10, 10, "passt", "", {}},
             {"Kabel verlegen in Rohr", 10, 12, "Kabel", "verlegen in", {"Rohr"}},
             {"Kabelkanal verlegen", 10, 10, "Kabelkanal", "verlegen", {}},
             {"abcdefghijklmno", 10, 10, "abcdefghij", "klmno", {}},
             {"eins zwei drei vier fuenf sechs sieben", 10, 10, "eins zwei", "drei vier", {"fuenf", "sechs", "sieben"}}}) {
        const gaeb::TwoLines t = gaeb::arttexttrim(c.text, c.w1, c.w2);
        EXPECT_EQ(t.first, c.first) << c.text;
        EXPECT_EQ(t.second, c.second) << c.text;
        EXPECT_EQ(t.rest, c.rest) << c.text;
    }
}

// The text display: nine blank lines, then the text over them 100 characters to a row,
// what lies past 900 characters not shown.
TEST(Gaeb2000Text, TheTextDisplayLaysNineLinesIntoTheCallersList) {
    const struct {
        std::size_t length;
        std::vector<std::size_t> shown;  // the characters of each of the nine text rows
    } cases[] = {{150, {100, 50, 0, 0, 0, 0, 0, 0, 0}}, {950, {100, 100, 100, 100, 100, 100, 100, 100, 100}}};
    for (const auto& c : cases) {
        std::string text;
        // The letters repeat every 26, and 100 is no multiple of 26, so each full row starts with
        // a different letter from the one above it. A row shown twice or shifted by some
        // characters would not match.
        for (std::size_t n = 0; n < c.length; ++n) text += static_cast<char>('a' + n % 26);
        ui::GetList gl;
        EXPECT_TRUE(gaeb::tanz(gl, text, "egal"));
        // Nine blank rows and nine text rows share the screen rows 20 to 28. The blank ones stand
        // first in the list, so that the text is laid over them.
        ASSERT_EQ(gl.size(), 18u);
        for (std::size_t row = 0; row < 9; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(gl[row].caption, std::string(100, ' '));
            EXPECT_EQ(gl[row].row, 20.0 + static_cast<double>(row));
            EXPECT_EQ(gl[9 + row].row, 20.0 + static_cast<double>(row));
            EXPECT_EQ(gl[9 + row].col, 5.0);
            // The start is held to the length of the text because substr throws beyond it. With
            // 150 characters the third row would start at 200; held to 150 it gives the empty
            // caption expected there.
            EXPECT_EQ(gl[9 + row].caption, text.substr(std::min(text.size(), row * 100), c.shown[row]));
        }
    }
    EXPECT_TRUE(gaeb::gaebwahl());
}

TEST(Gaeb2000Text, NumbersWithACommaOrAPoint) {
    struct Case {
        const char* text;
        std::optional<double> value;
        bool finer;
    };
    // A point before the comma groups thousands, while a comma before a point or a second comma is
    // refused. Empty text counts as 0 and is not refused. The flag marks digits beyond the second
    // decimal that carry a value: set for "12,345", not for "12,340".
    for (const Case& c : std::vector<Case>{{"12,5", 12.5, false},
                                           {"12.5", 12.5, false},
                                           {"12,345", 12.345, true},
                                           {"12,340", 12.34, false},
                                           {"1.234,50", 1234.5, false},
                                           {" -3 ", -3, false},
                                           {"", 0, false},
                                           {"12,5 m", std::nullopt, false},
                                           {"1,2,3", std::nullopt, false},
                                           {"1,234.5", std::nullopt, false}}) {
        const auto q = gaeb::number2000(c.text);
        ASSERT_EQ(q.has_value(), c.value.has_value()) << c.text;
        // A refused text has no value to compare; the assertion above has already matched the
        // refusal.
        if (!q) continue;
        EXPECT_NEAR(q->value, *c.value, 1e-9) << c.text;
        EXPECT_EQ(q->finer, c.finer) << c.text;
    }
}

// The empty target stands for a document with no lines before the import, so the numbering of the
// lines starts at its lowest. The supplier set here is expected back in the article's line.
gaeb::D83Result readFixture(bool titles, bool longText) {
    gaeb::G2000Options o;
    o.titles = titles;
    o.longText = longText;
    o.supplier = "EI";
    return gaeb::read2000(fixture(), o, {});
}

// Follows the fixture from its blocks to finished lines: head data, area starts, positions with
// their text lines, the article, and the ends of the areas from the inside out.
TEST(Gaeb2000Read, TheBlocksOfAFileBecomeTheLinesOfItsBill) {
    const gaeb::D83Result r = readFixture(true, true);
    ASSERT_TRUE(r.ok()) << r.refusal;
    std::vector<std::string> kinds;
    // A line without an ordinal number leaves the third part empty, hence the blank behind
    // "TEXTZEILE". The numbers rise by 20, except for the step of 100 from 320 to the article at
    // 420.
    for (const auto& l : r.lines) kinds.push_back(field(l, "APOS") + " " + field(l, "ARTSCH") + " " + field(l, "EPOS"));
    EXPECT_EQ(kinds, (std::vector<std::string>{"120 TEXTZEILE ", "140 TEXTZEILE ", "160 TEXTZEILE ", "180 TITELANFANG 01",
                                               "200 TITELANFANG 01.01", "220 GAEB 01.01.0010", "240 TEXTZEILE ",
                                               "260 TEXTZEILE ", "280 TEXTZEILE ", "300 GAEB 01.01.0020",
                                               "320 TITELENDE 01.01", "420 4711 ", "440 TITELENDE 01"}));
    EXPECT_EQ(field(r.lines[0], "ARTTEXT1"), "Projekt: Neubau Meier Wohnhaus in Köln");
    EXPECT_EQ(field(r.lines[1], "ARTTEXT1"), "Währung Euro");
    EXPECT_EQ(field(r.lines[2], "ARTTEXT1"), "Elektroinstallation  01.12.2026");
    EXPECT_EQ(field(r.lines[4], "ARTTEXT1"), "Kabelwege");
    EXPECT_EQ(field(r.lines[5], "ARTTEXT1"), "Kabelkanal für Gebäude verlegen");
    // The file says 12,345; kept to two decimals it becomes 12.35, and this is the one quantity
    // that roundedQuantities counts.
    EXPECT_EQ(field(r.lines[5], "MENGE"), "12.35");
    EXPECT_EQ(field(r.lines[5], "ME"), "m³");
    EXPECT_EQ(field(r.lines[5], "TEIL"), "01.01");
    EXPECT_EQ(field(r.lines[6], "ARTTEXT1"), "Kabelkanal aus Kunststoff, grau, mit");
    EXPECT_EQ(field(r.lines[7], "ARTTEXT1"), "Deckel und allen Form- und");
    EXPECT_EQ(field(r.lines[8], "ARTTEXT1"), "Verbindungsteilen") << "nothing of the long text is cut";
    EXPECT_EQ(field(r.lines[9], "MENGE"), "3.00");
    EXPECT_EQ(field(r.lines[9], "ME"), "Stck") << "[me] in small letters";
    EXPECT_EQ(field(r.lines[10], "ARTTEXT1"), "Kabelwege");
    EXPECT_EQ(field(r.lines[11], "MENGE"), "2.50") << "the decimal comma counts";
    EXPECT_EQ(field(r.lines[11], "LPREIS"), "12.50");
    EXPECT_EQ(field(r.lines[11], "NPREIS"), "8.75");
    EXPECT_EQ(field(r.lines[11], "LIEFERER"), "EI");
    EXPECT_EQ(field(r.lines[11], "ARTTEXT1"), "Abzweigdose 100x100");
    EXPECT_EQ(field(r.lines[11], "BPREIS"), "");
    EXPECT_EQ(field(r.lines[12], "ARTTEXT1"), "Rohbau") << "the outer area's end closes the outer area";
    EXPECT_EQ(r.roundedQuantities, 1u);
    // The two lines of kind GAEB and the article 4711 count as positions; titles and text lines do
    // not.
    EXPECT_EQ(r.positions, 3u);
}

// What follows "#end[GAEB]" is no part of the tender: a block behind it is passed over,
// and the result says that something was; a byte-order mark is passed over.
TEST(Gaeb2000Read, WhatFollowsTheEndIsPassedOverAndSaid) {
    gaeb::G2000Options o;
    o.titles = true;
    const gaeb::D83Result plain = gaeb::read2000(fixture(), o, {});
    ASSERT_TRUE(plain.ok()) << plain.refusal;
    EXPECT_FALSE(plain.behindTheEnd);
    // A complete position with a number of its own, so that reading on past the end would raise
    // both the line count and the position count.
    const std::string behind = "#begin[Position]\r\n[OZ]01.01.0099\r\n[MENGE]7\r\n#end[Position]\r\n";
    for (const std::string& bytes : {fixture() + behind, fixture() + "#end[GAEB]\r\n", fixture() + "\r\n\x1a"}) {
        const gaeb::D83Result r = gaeb::read2000(bytes, o, {});
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_EQ(r.lines.size(), plain.lines.size());
        EXPECT_EQ(r.positions, plain.positions);
        // The third ending is a line break and the end-of-file byte 1A, three bytes in all, and
        // does not count as something behind the end. The other two are longer and carry a block
        // or a further end mark, which does.
        EXPECT_EQ(r.behindTheEnd, bytes.size() > fixture().size() + 3) << bytes.substr(fixture().size());
    }
    // Were the three bytes of the mark kept, the first line would not begin with "#begin" and the
    // block would not be recognised.
    const gaeb::D83Result marked = gaeb::read2000("\xEF\xBB\xBF" + fixture(), o, {});
    ASSERT_TRUE(marked.ok()) << marked.refusal;
    EXPECT_EQ(marked.lines.size(), plain.lines.size());
    EXPECT_EQ(field(marked.lines[0], "ARTTEXT1"), field(plain.lines[0], "ARTTEXT1"));
}

// A bill whose ordinal numbers are aligned in the widths of their parts, by blanks or by
// zeros (or its areas' by zeros, its positions' by blanks), and whose quantities and units follow the description: each number split by the
// areas it stands in, the quantities read.
TEST(Gaeb2000Read, AlignedOrdinalNumbersAreSplitAndQuantitiesBehindTheDescriptionRead) {
    const std::string aligned = fixture("lv2000oz.txt");
    std::string zeros = aligned;
    // The parts are 2, 2 and 4 characters wide, so " 2 1  10" becomes "02010010". The bracket at
    // the end of a shorter pattern belongs to the end mark and keeps an area's number from
    // matching inside a longer one. If the fixture no longer holds a pattern, find gives npos and
    // replace throws.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"[OZ] 2 1  10", "[OZ]02010010"}, {"[OZ] 2 1[", "[OZ]0201["}, {"[OZ] 2[", "[OZ]02["},
             {"[OZ] 1  10", "[OZ]010010"}, {"[OZ] 1  20", "[OZ]010020"}, {"[OZ] 1[", "[OZ]01["}})
        zeros.replace(zeros.find(from), from.size(), to);
    // Areas numbered with zeros, their positions aligned by blanks.
    std::string mixed = aligned;
    // Just the areas' numbers are rewritten here, so a position still starts with " 2 1" while its
    // area is called 02.01. The expected 02.01.10 shows that the area's spelling is used and that
    // the position's own part merely loses its blanks.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"[OZ] 2 1[", "[OZ]0201["}, {"[OZ] 2[", "[OZ]02["}, {"[OZ] 1[", "[OZ]01["}})
        mixed.replace(mixed.find(from), from.size(), to);
    struct Case {
        std::string bytes;
        std::vector<std::string> numbers;
    };
    for (const Case& c : std::vector<Case>{
             {aligned, {"TITELANFANG 1", "GAEB 1.10", "GAEB 1.20", "TITELENDE 1", "TITELANFANG 2", "TITELANFANG 2.1",
                        "GAEB 2.1.10", "TITELENDE 2.1", "TITELENDE 2"}},
             {zeros, {"TITELANFANG 01", "GAEB 01.0010", "GAEB 01.0020", "TITELENDE 01", "TITELANFANG 02",
                      "TITELANFANG 02.01", "GAEB 02.01.0010", "TITELENDE 02.01", "TITELENDE 02"}},
             {mixed, {"TITELANFANG 01", "GAEB 01.10", "GAEB 01.20", "TITELENDE 01", "TITELANFANG 02", "TITELANFANG 02.01",
                      "GAEB 02.01.10", "TITELENDE 02.01", "TITELENDE 02"}}}) {
        // Options left as they are put out titles, which the expected TITELANFANG and TITELENDE
        // lines need.
        gaeb::G2000Options o;
        const gaeb::D83Result r = gaeb::read2000(c.bytes, o, {});
        ASSERT_TRUE(r.ok()) << r.refusal;
        std::vector<std::string> numbers, quantities;
        for (const auto& l : r.lines) {
            // Text lines carry the descriptions and have no number, so they are left out of the
            // comparison.
            if (field(l, "ARTSCH") == "TEXTZEILE") continue;
            numbers.push_back(field(l, "ARTSCH") + " " + field(l, "EPOS"));
            if (field(l, "ARTSCH") == "GAEB") quantities.push_back(field(l, "MENGE") + " " + field(l, "ME"));
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(quantities, (std::vector<std::string>{"120.50 m", "14.00 Stück", "3.00 Stck"}));
    }
}

// Two positions under one number would be answered under it twice: the tender is
// refused naming the second one's number line.
TEST(Gaeb2000Read, ANumberStandingTwiceIsRefused) {
    // Turns position 1.20 into a second 1.10. The first position is well formed, yet no line is
    // returned: a refusal concerns the whole file.
    std::string twice = fixture("lv2000oz.txt");
    const std::string second = "[OZ] 1  20";
    twice.replace(twice.find(second), second.size(), "[OZ] 1  10");
    const gaeb::D83Result r = gaeb::read2000(twice, {}, {});
    EXPECT_EQ(r.refusal, "Zeile 20: die Ordnungszahl 1.10 steht zweimal in der Datei");
    EXPECT_TRUE(r.lines.empty());
}

TEST(Gaeb2000Read, WithoutTitlesAreasAreTextLines) {
    const gaeb::D83Result r = readFixture(false, false);
    ASSERT_TRUE(r.ok()) << r.refusal;
    std::vector<std::string> kinds;
    for (const auto& l : r.lines) kinds.push_back(field(l, "ARTSCH") + " " + field(l, "TEIL"));
    // An area's name becomes a text line and its end gives no line, so five text lines remain:
    // three of the head and two area names. The positions carry no area in TEIL.
    EXPECT_EQ(kinds, (std::vector<std::string>{"TEXTZEILE ", "TEXTZEILE ", "TEXTZEILE ", "TEXTZEILE ", "TEXTZEILE ",
                                               "GAEB ", "GAEB ", "4711 "}));
}

TEST(Gaeb2000Read, AMalformedFileIsRefusedNamingItsLine) {
    // The file is held as UTF-8 so that the umlauts in these literals can be searched for and
    // inserted; the helper turns it back into CP1252 before reading. Each case changes one place
    // in a fresh copy, so one refusal can't hide another.
    const std::string file = xb::toUtf8(fixture(), xb::CodePage::CP1252);
    const auto refusal = [](std::string text) {
        return gaeb::read2000(xb::fromUtf8(text, xb::CodePage::CP1252), {}, {}).refusal;
    };
    std::string quantity = file;
    quantity.replace(quantity.find("[MENGE]12,345"), 13, "[MENGE]zwölf");
    EXPECT_EQ(refusal(quantity), "Zeile 22: die Menge \"zwölf\" ist keine Zahl");
    std::string large = file;
    // The quantity field ends at 9999,99, so 12345 is refused although it is a proper number.
    large.replace(large.find("[MENGE]12,345"), 13, "[MENGE]12345");
    EXPECT_EQ(refusal(large), "Zeile 22: die Menge 12345 ist größer als 9999,99");
    EXPECT_EQ(refusal(file.substr(0, file.find("#end[BESTPOSITION]"))),
              "Zeile 38: der Block [BESTPOSITION] endet nicht vor dem Dateiende");
    std::string stray = file;
    // The end of an area arrives while a position is open. An end mark has to name the innermost
    // open block, so this one is refused at its own line.
    stray.replace(stray.find("#end[POSITION]"), 14, "#end[LVBEREICH]");
    EXPECT_EQ(refusal(stray), "Zeile 28: \"#end[LVBEREICH]\" schließt keinen offenen Block");
    std::string unnumbered = file;
    unnumbered.replace(unnumbered.find("[OZ]01.01.0020"), 4, "[XX]");
    EXPECT_EQ(refusal(unnumbered), "Zeile 29: eine Position ohne Ordnungszahl [OZ]");
    EXPECT_EQ(refusal("kein GAEB\r\n"), "Zeile 1: keine GAEB-2000-Datei (kein Block \"#begin[...]\")");
    std::string price = file;
    price.replace(price.find("[PRNETTO]8,75"), 13, "[PRNETTO]8,7x");
    EXPECT_EQ(refusal(price), "Zeile 48: der Preis \"8,7x\" ist keine Zahl");
    gaeb::D83Target full;
    // The first new line is set 120 above the last one, here at 999920. In steps of 20 the fifth
    // would reach 1000000, past the highest line number of 999999, so the bill can't be placed.
    full.lastLine = 999800;
    EXPECT_NE(gaeb::read2000(fixture(), {}, full).refusal.find("999999"), std::string::npos);
}

// Blank lines say nothing in this format (a file may hold millions of them): a file with a
// blank line behind each of its lines gives the same lines, and a refusal names the line
// of the file as it stands.
TEST(Gaeb2000Read, BlankLinesAreNothingAndLinesKeepTheirNumbers) {
    const std::string file = fixture();
    std::string spaced;
    for (std::size_t from = 0; from < file.size();) {
        const std::size_t end = file.find("\r\n", from);
        // The parity of the line's offset decides whether the added line holds three blanks or is
        // empty, so both sorts of blank line occur.
        spaced += file.substr(from, end - from) + "\r\n" + (from % 2 ? "   " : "") + "\r\n";
        from = end == std::string::npos ? file.size() : end + 2;
    }
    // Flattens the lines to "column=value" entries, so the comparison covers each column in order
    // and not just the line count.
    const auto all = [](const gaeb::D83Result& r) {
        std::vector<std::string> out;
        for (const auto& l : r.lines)
            for (const auto& [name, value] : l) out.push_back(name + "=" + field(l, name));
        return out;
    };
    gaeb::G2000Options o;
    o.titles = o.longText = true;
    const gaeb::D83Result plain = gaeb::read2000(file, o, {}), blanks = gaeb::read2000(spaced, o, {});
    ASSERT_TRUE(plain.ok()) << plain.refusal;
    ASSERT_TRUE(blanks.ok()) << blanks.refusal;
    EXPECT_EQ(all(blanks), all(plain));
    EXPECT_EQ(blanks.positions, plain.positions);
    std::string quantity = spaced;
    quantity.replace(quantity.find("[MENGE]12,345"), 13, "[MENGE]12x");
    EXPECT_EQ(gaeb::read2000(quantity, o, {}).refusal, "Zeile 43: die Menge \"12x\" ist keine Zahl");
}

// A position's number or unit, an article's number, unit or short text longer than the
// document's fields is refused whole, naming its line and both lengths; what just fits is
// read as it stands.
TEST(Gaeb2000Read, AFieldLongerThanTheDocumentsIsRefusedNotCut) {
    const std::string file = xb::toUtf8(fixture(), xb::CodePage::CP1252);
    struct Case {
        std::string from, to, refusal;
    };
    // The limits are inclusive and count characters, not bytes: "Stück" has 5 and fits, though it
    // takes 6 bytes in UTF-8. For numbers, 15 characters pass and 16 are refused. The last three
    // cases fill their fields exactly and expect no refusal.
    for (const Case& c : std::vector<Case>{
             {"[OZ]01.01.0020", "[OZ]01.01.0020000000",
              "Zeile 30: die Ordnungszahl \"01.01.0020000000\" hat 16 Zeichen, das Dokument fasst nur 15"},
             {"[me]Stck", "[me]Stückchen",
              "Zeile 32: die Einheit \"Stückchen\" der Position 01.01.0020 hat 9 Zeichen, das Dokument fasst nur 5"},
             {"[ARTNR]4711", "[ARTNR]4711-0815-4711-08",
              "Zeile 38: die Artikelnummer \"4711-0815-4711-08\" hat 17 Zeichen, das Dokument fasst nur 15"},
             {"[AME]Stck", "[AME]Stückchen",
              "Zeile 38: die Einheit \"Stückchen\" des Artikels 4711 hat 9 Zeichen, das Dokument fasst nur 5"},
             {"[ARTKURZTEXT]Abzweigdose 100x100", "[ARTKURZTEXT]Abzweigdose 100x100 aus Kunststoff mit Deckel",
              "Zeile 38: die erste Kurztextzeile des Artikels 4711 hat 45 Zeichen, das Dokument fasst nur 40"},
             {"[OZ]01.01.0020", "[OZ]01.01.002000000", ""},
             {"[me]Stck", "[me]Stück", ""},
             {"[ARTNR]4711", "[ARTNR]4711-0815-47110", ""}}) {
        std::string text = file;
        text.replace(text.find(c.from), c.from.size(), c.to);
        const gaeb::D83Result r = gaeb::read2000(xb::fromUtf8(text, xb::CodePage::CP1252), {}, {});
        EXPECT_EQ(r.refusal, c.refusal) << c.to;
        // Without the long text option the three text lines of the first position are missing, so
        // 10 of the 13 lines of the full reading remain.
        if (!c.refusal.empty()) EXPECT_TRUE(r.lines.empty()) << c.to;
        else EXPECT_EQ(r.lines.size(), 10u) << c.to;
    }
}

// A position's short text longer than its two lines goes on, whole, in text lines behind
// it, and the result counts it for the summary.
TEST(Gaeb2000Read, ALongShortTextGoesOnInTextLines) {
    const std::string longText = "Abzweigdose aufputz aus Kunststoff grau mit Deckel und sechs Einführungen, "
                                 "Schutzart IP 55, für Kabel bis 4 mm²";
    std::string text = xb::toUtf8(fixture(), xb::CodePage::CP1252);
    text.replace(text.find("Abzweigdose aufputz"), 19, longText);
    const gaeb::D83Result r = gaeb::read2000(xb::fromUtf8(text, xb::CodePage::CP1252), {}, {});
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.continuedShortTexts, 1u);
    std::string joined;
    bool in = false;
    for (const auto& l : r.lines) {
        const std::string kind = field(l, "ARTSCH");
        // Switches on at the changed position and off at the next one. As the long text is not
        // asked for, the text lines in between can only be the continued short text.
        if (kind == "GAEB") in = field(l, "ARTTEXT1").starts_with("Abzweigdose");
        if (!in || (kind != "GAEB" && kind != "TEXTZEILE")) continue;
        for (const char* f : {"ARTTEXT1", "ARTTEXT2"})
            if (const std::string t = field(l, f); !t.empty() && t != "<none>") joined += (joined.empty() ? "" : " ") + t;
    }
    // The pieces joined by single blanks give the whole text again, so nothing was cut or doubled
    // at a break between fields or lines.
    EXPECT_EQ(joined, longText);
}

class Gaeb2000Test : public GaebEditorTest {
protected:
    void TearDown() override {
        // The hook is taken away before the base class cleans up, so that a test ending early
        // can't make writes during the cleanup fail.
        dbf::testing::beforeWrite = nullptr;
        GaebEditorTest::TearDown();
    }
    void file(const std::string& bytes) { GaebEditorTest::file(bytes, "lv2000.txt"); }
    // The answers up to the options dialog; `empty` the first dialog's.
    void answers(const std::string& empty, const std::string& cancelAt = "") {
        script.dialog("H1998").type("antwort1", empty).press(cancelAt == "first" ? "Abbruch" : "OK");
        if (cancelAt == "first") return;
        file(fixture());
        script.dialog("H1998").type("ttj", "J").type("langtext", "J").press(cancelAt == "options" ? "Abbruch" : "OK");
    }
};

// By their names: the text display with no caller's list shows nothing, the choice does
// nothing; neither touches the document.
TEST_F(Gaeb2000Test, TheTextDisplayAndTheChoiceByTheirNames) {
    // Registering changes the global table, so a copy is kept and put back for the tests that
    // follow.
    const ActionTable kept = actionTable();
    registerExchangeActions(actionTable());
    EXPECT_TRUE(callAction("tanz"));
    EXPECT_TRUE(callAction("gaebwahl"));
    actionTable() = kept;
    EXPECT_TRUE(script.done());
}

TEST_F(Gaeb2000Test, EmptyingTheDocumentHappensWithTheNewLines) {
    answers("J");
    script.message("H1998");
    gaeb2000(v);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(lineNumbers(), (std::vector<double>{120, 140, 160, 180, 200, 220, 240, 260, 280, 300, 320, 420, 440}));
    EXPECT_TRUE(v.satzneu);
}

TEST_F(Gaeb2000Test, KeptLinesComeFirst) {
    answers("N");
    script.message("H1998");
    gaeb2000(v);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(lineNumbers().front(), 250);
    // The new lines start 120 behind the kept line: 250 and 120 give 370.
    EXPECT_EQ(lineNumbers().at(1), 370);
}

TEST_F(Gaeb2000Test, YesToEmptyingThenCancelChangesNothing) {
    const std::string before = storedBytes();
    // The yes to emptying is given first and the cancel comes at the last dialog. Unchanged bytes
    // show that the answer is not acted on until the options are confirmed.
    answers("J", "options");
    gaeb2000(v);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(lineNumbers(), std::vector<double>{250});
    EXPECT_TRUE(g<DialogState>().esca);
}

// The file's size is asked before it is read: one past the limit is refused naming file
// and limit; a memory failure ends in the message; the document stays as it was.
TEST_F(Gaeb2000Test, AFilePastTheLimitOrAMemoryFailureWritesNothing) {
    const std::string before = storedBytes();
    script.dialog("H1998").type("antwort1", "J").press("OK");
    file("");
    // One byte over the limit, 67108865, made by setting the length without writing content. This
    // is the smallest size that has to be refused.
    std::filesystem::resize_file(gaebDir / "lv2000.txt", gaeb::kLargestFile + 1);
    script.dialog("H1998").press("OK");
    const auto& large = script.message("H1998");
    gaeb2000(v);
    EXPECT_EQ(large.lines().at(1), "Die Datei F:\\VEQ\\GAEB\\lv2000.txt ist größer als 64 MB (67108864 Bytes), mehr "
                                   "nimmt das Einlesen nicht an");
    answers("J");
    const auto& memory = script.message("H1998");
    // Throws once the file has been read, in place of a real shortage of memory. The hook is set
    // after the first import, which needs no hook to be refused, and stays until the end of the
    // test.
    const testsupport::ScopedHook fail(testing::afterImportRead, [] { throw std::bad_alloc(); });
    gaeb2000(v);
    EXPECT_EQ(memory.lines().at(1), "Für die Datei F:\\VEQ\\GAEB\\lv2000.txt reicht der freie Arbeitsspeicher nicht");
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_FALSE(v.satzneu);
}

TEST_F(Gaeb2000Test, AMalformedLineIsNamedAndTheDocumentStaysByteForByte) {
    const std::string before = storedBytes();
    std::string bad = fixture();
    bad.replace(bad.find("[MENGE]12,345"), 13, "[MENGE]12x");
    script.dialog("H1998").type("antwort1", "J").press("OK");
    file(bad);
    script.dialog("H1998").press("OK");
    const auto& refused = script.message("H1998");
    gaeb2000(v);
    EXPECT_TRUE(script.done()) << script.transcript();
    // The reader's refusal names just the line; the dialog puts the name of the file before it.
    EXPECT_EQ(refused.lines().at(1), "Datei lv2000.txt, Zeile 22: die Menge \"12x\" ist keine Zahl") << script.transcript();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_FALSE(v.satzneu);
}

TEST_F(Gaeb2000Test, AWriteFailingMidwayLeavesTheDocumentOld) {
    // Static because the hook's lambda captures nothing and still has to count.
    static int left;
    // Each round lets the import fail one write later than the round before, until a round gets
    // through. So each point at which writing can stop is tried, without a fixed number of writes
    // in the test.
    for (int failAt = 1;; ++failAt) {
        answers("J");
        script.message("H1998");
        left = failAt;
        const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] {
            // Fails the one write at which the count reaches zero. Later writes pass, so those
            // needed to put the old state back are not disturbed.
            if (left > 0 && --left == 0) throw dbf::Error("A1234.DBF", "disk full");
        });
        gaeb2000(v);
        // Taken off before the checks, because the document is closed and reopened below and a
        // write there must not be counted.
        writeHook.restore();
        EXPECT_TRUE(script.done()) << failAt;
        // Through where no write failed, or only the mark that its change is done, written
        // once its files were synced.
        if (left > 0 || script.record().back().lines[1] != "Die Zeilen konnten nicht geschrieben werden,") {
            // Had the first round got through, no write would have met the hook and the test would
            // have proved nothing.
            EXPECT_GT(failAt, 1) << "the import writes";
            EXPECT_EQ(lineNumbers().size(), 13u) << "the import got through";
            ws.closeAll();
            ASSERT_TRUE(datopen("S").ok);
            vorerf1();
            ws.select(area::DOCUMENT);
            EXPECT_EQ(lineNumbers().size(), 13u) << "the stored document";
            break;
        }
        EXPECT_EQ(script.record().back().lines[1], "Die Zeilen konnten nicht geschrieben werden,") << failAt;
        EXPECT_EQ(lineNumbers(), std::vector<double>{250}) << failAt << ": the open document";
        // The open document could look right while its files do not. Closing all and opening again
        // reads the stored state, which has to hold the one old line as well.
        ws.closeAll();
        ASSERT_TRUE(datopen("S").ok);
        vorerf1();
        ws.select(area::DOCUMENT);
        EXPECT_EQ(lineNumbers(), std::vector<double>{250}) << failAt << ": the stored document";
    }
}

// A GAEB 2000 tender marks its positions as its XML twin does: a Bedarfsposition without
// total ([BEDARF]E) is offered outside the total, one with total ([BEDARF]M) counts.
TEST(Gaeb2000Reading, EventualPositionsAreReadAsTheXmlTwinReadsThem) {
    const gaeb::D83Result p83 = gaeb::read2000(fixture("bedarf2000.txt"), {}, {});
    const gaeb::D83Result x83 = gaeb::readX83(fixture("bedarf.x83"), {}, {});
    ASSERT_TRUE(p83.ok()) << p83.refusal;
    ASSERT_TRUE(x83.ok()) << x83.refusal;
    // Keyed by ordinal number, so the two files need not list their positions in the same order. A
    // number missing in the XML file is looked up as an empty kind and fails the comparison.
    std::map<std::string, std::string> twin;  // the XML twin's kind of each number
    for (const gaeb::Line& l : x83.lines)
        if (field(l, "ARTSCH") == "GAEB") twin[field(l, "EPOS")] = field(l, "GA");
    std::vector<std::string> kinds;
    for (const gaeb::Line& l : p83.lines) {
        if (field(l, "ARTSCH") != "GAEB") continue;
        kinds.push_back(field(l, "EPOS") + " " + field(l, "GA"));
        EXPECT_EQ(field(l, "GA"), twin[field(l, "EPOS")]) << field(l, "EPOS");
    }
    // "A" stands for the position offered outside the total, "N" for those that count. The list is
    // fixed here as well, since two readers making the same mistake would still agree with each
    // other.
    EXPECT_EQ(kinds, (std::vector<std::string>{"01.0010 N", "01.0020 A", "01.0030 N"}));
}

}  // namespace
}  // namespace veq::test
