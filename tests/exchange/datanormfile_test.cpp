// The DATANORM file as the import reads it: line framing, the field split, the code
// pages, the volume headers of both versions and the file kinds by name.
#include <gtest/gtest.h>

#include <tuple>

#include "exchange/datanormfile.h"
#include "exchange/datein.h"
#include "state/areas.h"

namespace veq {
namespace {

// Gathers the lines that eachLine hands to its callback, so that a case can compare the whole
// split at once. Each view is copied into a string of its own, and a result therefore does not
// depend on how long the view stays valid.
std::vector<std::string> lines(std::string_view file) {
    std::vector<std::string> out;
    eachLine(file, [&](std::string_view l, std::size_t n) {
        // Numbers start at 1 and leave no gap: before the third line is stored, out holds two, so
        // n must be 3. An empty line counts as well.
        EXPECT_EQ(n, out.size() + 1);
        out.emplace_back(l);
        return true;
    });
    return out;
}

// A line end closes a line and does not open another: "V\n\nA\n" has three line ends and gives
// three lines, the middle one empty, with no fourth behind the last. An empty file gives no line
// at all, not one empty line.
TEST(DatanormFraming, EveryLineEndAndLength) {
    const std::string longLine(1000, 'x');
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"A;N;1;\r\nA;N;2;\r\n", {"A;N;1;", "A;N;2;"}},  // the closing ";" stays with CR LF
        {"A;N;1;\nA;N;2;\n", {"A;N;1;", "A;N;2;"}},
        {"A;N;1\rA;N;2\r", {"A;N;1", "A;N;2"}},          // a record without closing ";" keeps its last
        {"A;N;1\r\nA;N;2", {"A;N;1", "A;N;2"}},          // a last line without end is read
        {"V\n\nA\n", {"V", "", "A"}},                     // an empty line is a line
        {"A;" + longLine + "\r\nB", {"A;" + longLine, "B"}},
        {"", {}},
    };
    // The message takes only the first 30 bytes, otherwise a failure of the long case would print
    // its thousand x.
    for (const auto& [file, want] : cases) EXPECT_EQ(lines(file), want) << file.substr(0, 30);
}

TEST(DatanormFraming, ControlCharactersEndByteAndUtf8) {
    // Control characters anywhere in a line, a tab being none; mapped to what 850 holds.
    const std::vector<std::tuple<std::string, bool, std::string>> controls = {
        {"", false, ""},
        {"\t\t\t\t\t\t\t\t\t", false, "\t\t\t\t\t\t\t\t\t"},
        {"1234\x07" "678abc", true, "1234·678abc"},
        {"12345678\x07", true, "12345678·"},
        {"ab\x14\x15\x01", true, "ab¶§ "},
        {"Pultgehäuse mit Deckel", false, "Pultgehäuse mit Deckel"},
    };
    // The check runs on the untouched line and the mapping on a copy, because mapControls changes
    // its argument in place and the cases are const. A line without controls, tabs included, must
    // come back unchanged.
    for (const auto& [line, has, mapped] : controls) {
        EXPECT_EQ(hasControls(line), has) << line;
        std::string l = line;
        mapControls(l);
        EXPECT_EQ(l, mapped);
    }
    std::size_t ignored = 0;
    // What stands before the first end byte is kept with its line end. The counter takes only
    // content behind it: here CR, LF and a second end byte give 0, while "XY\r\n" below gives 2.
    EXPECT_EQ(beforeEndByte("A;N;1\r\n\x1a\r\n\x1a", ignored), "A;N;1\r\n");
    EXPECT_EQ(ignored, 0u) << "line ends and end bytes behind it are no content";
    EXPECT_EQ(beforeEndByte("A\x1aXY\r\n", ignored), "A");
    EXPECT_EQ(ignored, 2u);
    // The literal is split before the "e" because a hex escape takes every hex digit that follows;
    // unsplit, "\x9fe" would be read as one escape. The same holds for the "b" in the visibleBytes
    // check.
    EXPECT_TRUE(utf8Text("Gr\xc3\xb6\xc3\x9f" "e"));
    EXPECT_FALSE(utf8Text("Gr\x94\xe1" "e")) << "850";
    // Pure ASCII is valid UTF-8 too, but it holds no multibyte sequence that would tell it from
    // 850, so the answer is false.
    EXPECT_FALSE(utf8Text("plain ASCII"));
    EXPECT_TRUE(utf8Text("\xc3\xa4\xc3\xb6 \xfc")) << "one stray byte in UTF-8 text";
    // Offsets count bytes from 0: two letters of two bytes each fill 0 to 3, the blank is 4, the
    // stray byte 5. For a sequence cut short, the offset is that of its first byte, not of the
    // place where the text ends.
    EXPECT_EQ(invalidUtf8At("\xc3\xa4\xc3\xb6 \xfc"), 5u);
    EXPECT_EQ(invalidUtf8At("\xe2\x80"), 0u) << "a sequence cut at the end";
    EXPECT_EQ(visibleBytes("a\x1a\x07" "b"), "a<1A><07>b");
}

// The number is that of the separators to split at, so the result has one string more: 2 gives
// three strings, the third keeping any further separators. Missing fields are filled up with empty
// strings: the four separators of the first case give five fields, and a sixth is added to reach 5
// + 1.
TEST(DatanormFraming, Blocklese) {
    const std::vector<std::tuple<std::string, int, std::vector<std::string>>> cases = {
        {"N;4711;Text;;", 5, {"N", "4711", "Text", "", "", ""}},
        {"N;4711;Text", 2, {"N", "4711", "Text"}},
        {"N;4711;Text;a;b", 2, {"N", "4711", "Text;a;b"}},  // the rest with its separators
        {"ohne Trenner", 3, {"ohne Trenner", "", "", ""}},
        {"", 1, {"", ""}},
        {" a ; b ", 2, {" a ", " b ", ""}},  // nothing trimmed
    };
    for (const auto& [text, n, want] : cases) EXPECT_EQ(blocklese(text, n), want) << text;
    // Into the strings of the record before, as a reader of many records splits them.
    std::vector<std::string> reused = blocklese("1;2;3;4;5;6;7;8", 7);
    // The target starts with eight filled strings and passes from case to case, shrinking from six
    // to three and growing from three to four. Strings left over from the record before, or their
    // old text, would show up in the comparison.
    for (const auto& [text, n, want] : cases) {
        blocklese(text, n, reused);
        EXPECT_EQ(reused, want) << text;
    }
}

// Name and extension come back in capitals, and a missing extension as three blanks. The name of
// 60 x is cut to 50 characters, and its ".001" is lost with the rest.
TEST(DatanormFraming, FileKindByName) {
    const std::vector<std::tuple<std::string, std::string, std::string, char>> cases = {
        {"C:\\DN\\DATANORM.WRG", "DATANORM", "WRG", 'W'},
        {"c:\\dn\\datanorm.rab", "DATANORM", "RAB", 'R'},
        {"C:\\DN\\DATPREIS.001", "DATPREIS", "001", 'P'},
        {"C:\\DN\\DATANORM.001", "DATANORM", "001", 'A'},
        {"C:\\DN\\DATANORM", "DATANORM", "   ", 'A'},
        {"C:\\DN\\" + std::string(60, 'x') + ".001", std::string(50, 'X'), "   ", 'A'},
    };
    for (const auto& [path, datei, erw, kind] : cases) {
        const FileKind k = fileKind(path);
        EXPECT_EQ(k.datei, datei) << path;
        EXPECT_EQ(k.erw, erw) << path;
        // 'A' stands for a file that is none of the three special kinds. The questions are asked
        // in turn, so a file answering yes to two of them would show only the first.
        const char got = k.priceFile() ? 'P' : k.groupFile() ? 'W' : k.discountFile() ? 'R' : 'A';
        EXPECT_EQ(got, kind) << path;
    }
}

// A version 4 header: date at 3, text from 9, "04" at 124, the currency at 126.
std::string header4(const std::string& date, const std::string& text, const std::string& currency = "DEM") {
    std::string l = "V " + date + text;
    // resize pads a short text and cuts a long one, which keeps "04" at column 124 whatever the
    // text's length. A dotted date has eight characters instead of six and moves the text from
    // column 9 to 11.
    l.resize(123, ' ');
    return l + "04" + currency;
}

// The rights are the seventh field, and the seven address parts read into hanschrift are fields 9
// to 15. "DE" comes last, so anything appended to this header lands in hanschrift[6].
std::string header5(const std::string& version, const std::string& date, const std::string& rights) {
    return "V;" + version + ";A;" + date + ";EUR;Artikelstamm;" + rights +
           ";Ersteller;Elektro Grosshandel;Abt. 2;;Postfach 1;12345;Musterstadt;DE";
}

// One VolumeHeader serves all the reads, so each must also clear what the one before left: the
// date "000000" has to empty a datumneu that held 1 February 2024. Version 4 dates run day, month,
// year in two digits each; version 5 has the year first in four.
TEST(DatanormHeader, Versions) {
    VolumeHeader h;
    ASSERT_EQ(readHeader(header4("010224", "Ab Elektro"), xb::CodePage::CP850, true, h), HeaderVerdict::Ok);
    EXPECT_EQ(h.dataversion, '4');
    EXPECT_EQ(h.datumneu, xb::Date::fromYmd(2024, 2, 1));
    EXPECT_EQ(h.currencyShown, "DEM");
    // The currency is kept twice: as the file writes it for showing, and in the program's own
    // short form, "DEM" becoming "DM".
    EXPECT_EQ(h.waehrungdf, "DM");
    EXPECT_EQ(h.datumdf, "010224");
    EXPECT_EQ(supplierProposal(h), "AB");
    ASSERT_EQ(readHeader(header4("01.02.24", "ab"), xb::CodePage::CP850, true, h), HeaderVerdict::Ok);
    EXPECT_EQ(h.datumneu, xb::Date::fromYmd(2024, 2, 1));
    EXPECT_EQ(supplierProposal(h), "");
    ASSERT_EQ(readHeader(header4("000000", "1x"), xb::CodePage::CP850, true, h), HeaderVerdict::Ok);
    EXPECT_TRUE(h.datumneu.empty());
    EXPECT_EQ(supplierProposal(h), "");

    ASSERT_EQ(readHeader(header5("050", "20240201", "Copyright X"), xb::CodePage::CP850, false, h), HeaderVerdict::Ok);
    EXPECT_EQ(h.dataversion, '5');
    EXPECT_EQ(h.datumneu, xb::Date::fromYmd(2024, 2, 1));
    EXPECT_EQ(h.datumdf, "20240201");
    EXPECT_EQ(h.waehrungdf, "EUR");
    EXPECT_EQ(h.hanschrift[0], "Elektro Grosshandel");
    EXPECT_EQ(h.hanschrift[6], "DE");
    EXPECT_TRUE(h.ohnetrenn);
    EXPECT_FALSE(h.showRights());
    readHeader(header5("050", "2024021", "(c) X"), xb::CodePage::CP850, true, h);
    EXPECT_TRUE(h.showRights());
    // "2024021" has seven digits instead of eight and gives an empty date, not a guessed one.
    EXPECT_TRUE(h.datumneu.empty());
    EXPECT_FALSE(h.ohnetrenn);

    EXPECT_EQ(readHeader("A;N;1", xb::CodePage::CP850, false, h), HeaderVerdict::NotDatanorm);
    EXPECT_EQ(readHeader("", xb::CodePage::CP850, false, h), HeaderVerdict::NotDatanorm);
    // A header with separators but another version number gets a verdict of its own, apart from
    // text that is no volume header at all.
    EXPECT_EQ(readHeader(header5("040", "20240201", ""), xb::CodePage::CP850, false, h), HeaderVerdict::NotVersion5);
}

TEST(DatanormHeader, CodePageByTheAnsiOption) {
    // "Ä" is 0xC4 in Windows 1252 and 0x8E in 850, for both versions.
    VolumeHeader h;
    readHeader(header4("010224", "EI M\xC4RZ"), sourceCodePage("J"), true, h);
    EXPECT_NE(h.shown.find("MÄRZ"), std::string::npos) << h.shown;
    readHeader(header4("010224", "EI M\x8ERZ"), sourceCodePage("N"), true, h);
    EXPECT_NE(h.shown.find("MÄRZ"), std::string::npos) << h.shown;
    // The appended word belongs to the last address field, which is why hanschrift[6] is searched
    // and not the shown text.
    readHeader(header5("050", "20240201", "") + " M\xC4RZ", sourceCodePage("J"), true, h);
    EXPECT_NE(h.hanschrift[6].find("MÄRZ"), std::string::npos) << h.hanschrift[6];
}

// A route depends on version, kind and mark together: A with mark A has a handler in version 4 and
// none in version 5, while B with mark A is the other way round. An empty handler goes with area 0
// and no strip, but area 0 alone does not mean unrouted: d4tandim has it too.
TEST(DatanormDispatch, KindAndMark) {
    struct Case {
        char version, kind, mark;
        bool dt;
        std::string handler;
        int area;
        bool strip;
    };
    const std::vector<Case> cases = {
        {'4', 'V', ' ', true, "", 0, false},
        {'4', 'S', 'N', true, "dat4wgru", area::WG, false},
        {'4', 'R', 'N', true, "dat4rab", area::RG, false},
        {'4', 'A', 'N', true, "d4tanorm", area::ARTIKEL, true},
        {'4', 'A', 'A', true, "d4taakor", area::ARTIKEL, true},
        {'4', 'A', 'L', true, "d4taldel", area::ARTIKEL, true},
        {'4', 'A', 'X', true, "d4taxkor", area::ARTIKEL, true},
        {'4', 'A', 'Q', true, "", 0, false},
        {'4', 'B', 'N', true, "d4tbnorm", area::ARTIKEL, true},
        {'4', 'B', 'A', true, "", 0, false},
        {'4', 'D', 'N', true, "d4tandim", 0, true},
        {'4', 'D', 'A', false, "", 0, false},
        {'4', 'P', 'A', true, "d4tpreis", area::ARTIKEL, true},
        {'4', 'P', 'N', true, "", 0, false},
        {'4', 'T', 'N', true, "d4tnlang", area::XLANGTEXT, true},
        {'4', 'T', 'L', true, "d4tllang", area::XLANGTEXT, true},
        {'4', 'E', 'A', true, "d4tnlang", area::XLANGTEXT, true},
        {'4', 'E', 'N', false, "", 0, false},
        {'5', 'A', 'N', true, "datanorm", area::ARTIKEL, true},
        {'5', 'A', 'A', true, "", 0, false},
        {'5', 'B', 'A', true, "dataxkor", area::ARTIKEL, true},
        {'5', 'B', 'L', true, "dataldel", area::ARTIKEL, true},
        {'5', 'D', 'N', true, "", 0, false},
        {'5', 'P', 'x', true, "datpreis", area::ARTIKEL, false},
        {'5', 'T', 'N', true, "datnlang", area::XLANGTEXT, true},
        {'5', 'T', 'A', true, "datnlang", area::XLANGTEXT, true},  // a change collected as new
        {'5', 'T', 'L', true, "", 0, false},
        {'5', 'S', ' ', true, "datawgru", area::WG, false},
        {'5', 'R', ' ', true, "datarab", area::RG, false},
    };
    for (const Case& c : cases) {
        const Route r = route(c.version, c.kind, c.mark, c.dt);
        // The sum begins with a string because adding the bare chars would add their codes as
        // integers.
        const std::string what = std::string(1, c.version) + c.kind + c.mark;
        EXPECT_EQ(std::string(r.handler), c.handler) << what;
        EXPECT_EQ(r.area, c.area) << what;
        EXPECT_EQ(r.strip, c.strip) << what;
        // The factor is expected for R records of both versions and for no other kind in the
        // table.
        EXPECT_EQ(r.factor, c.kind == 'R') << what;
    }
    // The letter E depends on the version: it ends a version 5 file, but in version 4 it is a
    // record like others, routed with mark A to d4tnlang.
    EXPECT_TRUE(route('5', 'E', ' ', false).end);
    EXPECT_FALSE(route('4', 'E', 'N', true).end);
    // With strip, kind and mark are both cut off; without it only the kind goes. A version 5 price
    // record therefore keeps its second field as data, and the table routes it even with the mark
    // 'x'.
    EXPECT_EQ(fieldText("A;N;4711;Text", route('4', 'A', 'N', true)), "4711;Text");
    EXPECT_EQ(fieldText("P;A;4711", route('5', 'P', 'A', true)), "A;4711");
}

}  // namespace
}  // namespace veq
