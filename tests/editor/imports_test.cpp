// Article lists read into the open document: UGL files of wholesalers, the planning
// lists "*.ht" and "*.UGS" and the bath planner's "*.ol", each checked whole before a
// line is written; files written by hand from their record layouts.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/filelock.h"
#include "editor/importzeilen.h"
#include "editor/keyactions.h"
#include "editor/planlisten.h"
#include "editor/uglueber.h"
#include "editor/vormask4.h"
#include "entry_fixture.h"
#include "print/anmaske1.h"
#include "print/walk.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "xb/codepage.h"
#include "xb/number.h"
#include "support/scopedhook.h"

namespace veq::test {
namespace {

using namespace ui::key;

// A fixed-width record: each text at its 1-based position, blanks between.
std::string fixed(std::initializer_list<std::pair<int, std::string>> fields, long width = 0) {
    // Each field is laid over the blanks at its place: {3, "AR"} and {6, "4711"} give two blanks,
    // AR, one blank and 4711. The record grows as far as its last field needs, and width sets the
    // least length, for formats whose records must all be equally long.
    std::string r = xb::space(width);
    for (const auto& [pos, text] : fields) {
        const long end = pos - 1 + static_cast<long>(xb::len(text));
        if (static_cast<long>(xb::len(r)) < end) r = xb::padr(r, end);
        // The length of 100000 simply means the rest of the record, so what lies behind the field
        // is kept and fields needn't be given in ascending order.
        r = xb::substr(r, 1, pos - 1) + text + xb::substr(r, end + 1, 100000);
    }
    return r;
}

// The literals here are UTF-8, but the files come in one of two code pages with different bytes
// for the same letter: ü is FC in 1252 and 81 in 850.
std::string in1252(const std::string& utf8) { return xb::fromUtf8(utf8, xb::CodePage::CP1252); }
std::string in850(const std::string& utf8) { return xb::fromUtf8(utf8, xb::CodePage::CP850); }

// A UGL article position: number, quantity, texts, gross cents, unit code, total, discount.
std::string poa(const std::string& artsch, const std::string& menge, const std::string& t1, const std::string& brutto = "",
                const std::string& einheit = "", const std::string& gesamt = "", const std::string& rabatt = "") {
    // Numbers stand in the record without a decimal point: a quantity of "1500" is 1.5 in
    // thousandths, a gross price of "12345" is 123.45 in cents, and a discount of "3500" is 35
    // percent in hundredths.
    return fixed({{1, "POA"}, {24, artsch}, {39, menge}, {50, t1}, {90, "Zweiter Text"}, {130, brutto},
                   {141, einheit}, {142, gesamt}, {153, rabatt}},
                  brutto.empty() ? 130 : 158);
}

class ImportTest : public EntryTest {
protected:
    // Set while the fixture is constructed, so driveF must have its value from the base class
    // before SetUp runs.
    fs::path importDir = driveF / "IMPORT";

    void SetUp() override {
        EntryTest::SetUp();
        fs::create_directories(importDir);
        makeCatalogueTable(driveF / "STAMM", "FIKONST1", {{{"LI", V("GC")}}});
        // Text and price differ on purpose from those of the article master, so a test can tell
        // which of the two tables a planning list line was filled from.
        makeCatalogueTable(driveF / "VEQ", "gisart",
                           {{{"ARTSCH", V("4711")}, {"ARTTEXT1", V("Wand-WC")}, {"BPREIS", V(99.5, 2)}}});
        g<DialogState>().lStatus = true;
        g<DocumentContext>().vwnr[31] = "H10-31";
        // The wage per minute: an article with 12 minutes gets a wage of 6.
        g<DocumentContext>().pmindf = 0.5;
        g<FirmSettings>().minschalter = "N";
    }

    // The file as the file dialog answers it.
    std::string file(const std::string& name, const std::string& bytes) {
        // Binary mode keeps line ends and code page bytes as given. The stream is a temporary, so
        // the file is closed and complete at the end of this statement, before an import can open
        // it.
        std::ofstream(importDir / name, std::ios::binary) << bytes;
        script.fileDialog().answer(std::vector<std::string>{"F:\\IMPORT\\" + name});
        return name;
    }
    // The UGL options confirmed with these answers.
    void options(const std::string& ansi, const std::string& minuten = "N") {
        // Answers are queued ahead: this has to be called before the import that will show the
        // dialog.
        script.dialog("Einlesen UGL-Dateien").type("ansi", ansi).type("minschalter", minuten).type("lkz", "GC").press("OK");
    }
    // The document opened shared, as a second workstation may hold it too.
    void shareDocument() {
        ws.area(area::DOCUMENT).close();
        // The area must be the selected one when netopen is called, so that the shared table takes
        // the place of the one just closed.
        ws.select(area::DOCUMENT);
        ASSERT_TRUE(netopen("A1234", "S", 1, 0, g<Session>().uverz, {"A1234"}));
    }
    // The table as it lies on disk, header included. Two equal results mean that not one byte was
    // written in between, and the code page of the stored texts can be seen as well.
    std::string storedBytes() {
        std::ifstream in(inst.folder("ANG") / "A1234.dbf", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    double number(const char* f) { return doc().fieldGet(f).number(); }
    std::string text(const char* f) { return xb::rtrim(doc().fieldGet(f).text()); }
    // Leaves the document standing on the line with this number, so that number() and text() read
    // from it. A missing number fails here, but the fatal check returns only from this helper and
    // not from the calling test.
    void lineAt(double apos) {
        for (doc().goTop(); !doc().eof() && number("APOS") != apos; doc().skip()) {
        }
        ASSERT_FALSE(doc().eof()) << apos;
    }
};

TEST(UglNumbers, QuantitiesAndPricesAsTheLinesStoreThem) {
    // Thousandths become hundredths by rounding up, never to the nearest: 1501 gives 1.51, where
    // the nearest would be 1.50.
    for (auto [field, menge] : std::vector<std::pair<double, double>>{
             {0, 0}, {1500, 1.50}, {1501, 1.51}, {1502, 1.51}, {1511, 1.52}})
        EXPECT_DOUBLE_EQ(uglMenge(field), menge) << field;
    // The price stays that of the unit code's price unit: 123,45 per 1000 is no 0,12 a piece.
    for (auto [code, per] : std::vector<std::pair<std::string, double>>{
             {"0", 1}, {" ", 1}, {"1", 10}, {"2", 100}, {"3", 1000}, {"9", 1}}) {
        // The code changes the price unit and leaves the price as it is; an unknown code such as
        // "9" counts as a unit of one.
        const UnitPrice p = uglPreis(12345, code);
        EXPECT_DOUBLE_EQ(p.per, per) << code;
        EXPECT_DOUBLE_EQ(p.price, 123.45) << code;
    }
}

TEST(UglReading, PositionsTextsAndWhatGivesNoLine) {
    const std::string bytes = in850(fixed({{1, "KOP"}, {24, "AB"}, {26, "           4711"}, {41, "Angebot Müller"}}) + "\r\n" +
                                    fixed({{1, "ADR"}, {24, "Großhandel"}}) + "\r\n" +
                                    poa("4711", "1500", "Kabel grün", "12345", "0", "", "3500") + "\r\n" +
                                    poa("4712", "1510", "Dose", "12345", "2", "12345") + "\r\n" +
                                    poa("4713", "1000", "Ohne Preis") + "\r\n" +
                                    fixed({{1, "POT"}, {24, "Hinweis"}, {64, "zwei"}, {104, "drei"}, {144, "vier"}}) + "\r\n" +
                                    fixed({{1, "RGD"}}) + "\r\nEND\r\n" + poa("9999", "1", "nach dem Ende") + "\n");
    // false reads the bytes as code page 850, which matches in850 above. KOP gives two text lines,
    // each POA one and the four texts of POT two, seven in all; ADR and RGD give none, and the
    // article after END is not reached.
    const UglEinlesung e = uglLesen(bytes, false, "GC");
    ASSERT_TRUE(e.fehler.empty()) << e.fehler;
    std::vector<std::string> arts;
    for (const UglZeile& z : e.zeilen) arts.push_back(z.zeile.artsch);
    EXPECT_EQ(arts, (std::vector<std::string>{"TEXTZEILE", "TEXTZEILE", "4711", "4712", "4713", "TEXTZEILE", "TEXTZEILE"}));
    // Fields are kept as a list of name and value, so they are searched by name; a field the line
    // doesn't have answers an empty value.
    auto value = [&](std::size_t line, const std::string& f) {
        for (const auto& [name, v] : e.zeilen[line].zeile.felder)
            if (name == f) return v;
        return xb::Value();
    };
    EXPECT_EQ(xb::rtrim(value(0, "ARTTEXT1").text()), "Angebot Müller");
    // The two-letter code at 24 is written out, and the number loses the blanks that fill it up on
    // the left.
    EXPECT_EQ(value(1, "ARTTEXT1").text(), "Auftragsbestätigung: 4711");
    EXPECT_DOUBLE_EQ(value(2, "BPREIS").number(), 123.45);
    EXPECT_DOUBLE_EQ(value(2, "NPREIS").number(), 80.24);  // 123.45 less 35 %
    EXPECT_DOUBLE_EQ(value(3, "MENGE").number(), 1.51);
    // BPREIS is the price of one piece: unit code 2 means per 100, so 123.45 becomes 1.2345 and is
    // rounded to 1.23.
    EXPECT_DOUBLE_EQ(value(3, "BPREIS").number(), 1.23);
    // 123.45 over 1.51 is 81.7549; no discount is given here, so the net price comes from the
    // total.
    EXPECT_DOUBLE_EQ(value(3, "NPREIS").number(), 81.75);  // the total over the quantity
    EXPECT_DOUBLE_EQ(value(4, "BPREIS").number(), 0);       // a short record has no prices
    EXPECT_EQ(xb::rtrim(value(6, "ARTTEXT1").text()), "drei");
    EXPECT_EQ(xb::rtrim(value(6, "ARTTEXT2").text()), "vier");
    EXPECT_EQ(value(2, "LIEFERER").text(), "GC");
}

TEST(UglReading, AStrayCharacterBeforeThePricesIsRemoved) {
    std::string r = poa("4711", "1000", "Text", "12345", "0", "", "");
    // The insert counts from 0, so the x takes column 130 and pushes the gross price to 131 and
    // the unit code to 142. Unless the reader closes the gap, it would take both from the wrong
    // columns.
    r.insert(129, "x");
    const UglEinlesung e = uglLesen(r + "\n", false, "GC");
    ASSERT_TRUE(e.fehler.empty()) << e.fehler;
    for (const auto& [name, v] : e.zeilen[0].zeile.felder)
        if (name == "BPREIS") {
            EXPECT_DOUBLE_EQ(v.number(), 123.45);
        }
}

TEST(ImportFiles, MalformedFilesAreRefusedNamingTheRecord) {
    struct Case {
        const char* name;
        std::function<std::string()> read;
        const char* expected;
    };
    const std::string head(63, 'H');
    // The header and each record of such a list are 63 bytes long, and the header counts as record
    // 1. The first article is therefore "Satz 2", and the second one, cut to 40 bytes below, "Satz
    // 3".
    const std::string ht = fixed({{3, "AR"}, {6, "4711"}, {21, "00001000"}}, 63);
    // The lambdas put off the reading to the loop; those that capture use head and ht by
    // reference, which live as long as this vector.
    const std::vector<Case> cases = {
        {"UGL quantity", [] { return uglLesen(fixed({{1, "KOP"}}) + "\n" + poa("4711", "1x00", "T") + "\n", false, "GC").fehler; }, "Satz 2 (POA)"},
        {"UGL price", [] { return uglLesen(poa("4711", "1000", "T", "12a45", "0") + "\n", false, "GC").fehler; }, "Satz 1 (POA)"},
        {"UGL without content", [] { return uglLesen("ADR\nEND\n", false, "GC").fehler; }, "KOP, POA, POT"},
        {"ht cut record", [&] { return htLesen(head + ht + ht.substr(0, 40)).fehler; }, "Satz 3"},
        {"ht quantity", [&] { return htLesen(head + fixed({{6, "4711"}, {21, "1,5"}}, 63)).fehler; }, "Satz 2"},
        {"ht without header", [] { return htLesen("kurz").fehler; }, "Satz 1"},
        {"UGS without V", [] { return ugsLesen("X A  " + std::string(40, ' ')).fehler; }, "\"V\""},
        {"UGS quantity", [] { return ugsLesen("V\r\n" + fixed({{1, "A "}, {7, "4711"}, {25, "0000x000"}}, 33) + "\r\n").fehler; }, "Satz 2"},
    };
    for (const Case& c : cases) {
        const std::string fehler = c.read();
        // A part of the message is enough: what counts is that it names the record to look for in
        // the file, not its full wording.
        EXPECT_NE(fehler.find(c.expected), std::string::npos) << c.name << ": " << fehler;
    }
}

TEST_F(ImportTest, UglLinesFollowTheLastLineWithTheirUmlautsStoredInCodePage850) {
    for (const char* ansi : {"J", "N"}) {
        offer({line(250, "4712")});
        const std::string kop = fixed({{1, "KOP"}, {24, "BE"}, {26, "42"}, {41, "Bestellung Müller"}});
        const std::string content = kop + "\r\n" + poa("4711", "2000", "Kabel grün", "12345", "0", "", "1000") + "\r\n" +
                                 fixed({{1, "POT"}, {24, "Maße prüfen"}}) + "\r\nEND\r\n";
        // The bytes must match the answer given in the options; the expected lines and stored
        // bytes below are the same for both code pages.
        file("auftrag.ugl", std::string(ansi) == "J" ? in1252(content) : in850(content));
        options(ansi);
        script.message("H10-39");
        uglueber(v);
        EXPECT_TRUE(script.done()) << ansi;
        // Numbering goes on at the next hundred after 250. The KOP record takes 300 and 400 with
        // its text and its document number, so the article comes at 500.
        EXPECT_EQ(shown(), (std::vector<Shown>{{250, "4712", 1}, {300, "TEXTZEILE", 0}, {400, "TEXTZEILE", 0},
                                               {500, "4711", 2}, {600, "TEXTZEILE", 0}}))
            << ansi;
        lineAt(400);
        EXPECT_EQ(text("ARTTEXT1"), "Bestellung: 42");
        lineAt(500);
        EXPECT_EQ(text("LIEFERER"), "GC");
        EXPECT_DOUBLE_EQ(number("NPREIS"), 111.11);  // 123.45 less 10 %, to the cent
        const std::string stored = storedBytes();
        // The last literal is split because a hex escape takes in every hex digit that follows:
        // "\xe1e" and "\x81f" would be read as one longer escape each.
        for (const char* s : {"Bestellung M\x81ller", "Kabel gr\x81n", "Ma\xe1" "e pr\x81" "fen"})
            EXPECT_NE(stored.find(s), std::string::npos) << ansi << ": " << s;
        // Everything is closed and the tables are opened again, so that the second code page
        // starts from the same state as the first.
        ws.closeAll();
        ASSERT_TRUE(datopen("S").ok);
    }
    EXPECT_TRUE(runKeyAction(fn(10)));  // F10 is bound to its empty action again
}

// A wholesaler's offer priced per 100 m and per 1000 screws: each line keeps the price of
// its unit code's price unit and bills it over its units, rounded once (12 m at 59,50 per
// 100 m: 7,14; 2000 screws at 3,49 per 1000: 6,98), its net price by the discount as well.
TEST_F(ImportTest, UglLinesBillThePriceOfTheirPriceUnit) {
    // This line has no price and is billed with 0; it shows that the imported lines leave their
    // neighbour alone.
    offer({line(250, "4712")});
    file("angebot.ugl", in850(poa("KABEL", "12000", "Mantelleitung", "5950", "2", "", "1000") + "\r\n" +
                              poa("SCHRAUBE", "2000000", "Schrauben", "349", "3", "", "1000") + "\r\nEND\r\n"));
    options("N");
    script.message("H10-39");
    uglueber(v);
    EXPECT_TRUE(script.done());
    WalkInput in;
    in.lz = "N";
    std::map<std::string, double> billed;
    for (const DocLine& l : readDocument(doc()).lines) billed[xb::rtrim(l.ARTSCH)] = positionAmount(in, l).amount;
    // One screw costs 0.00349, which is 0.00 to the cent, so a price rounded per piece would bill
    // the 2000 screws with nothing.
    EXPECT_EQ(billed, (std::map<std::string, double>{{"4712", 0}, {"KABEL", 7.14}, {"SCHRAUBE", 6.98}}));
    // The file has no KOP record and so gives no heading lines: its articles start at 300 straight
    // away.
    lineAt(300);
    EXPECT_DOUBLE_EQ(number("PE2"), 100);
    EXPECT_DOUBLE_EQ(number("NPREIS2"), 53.55);  // 59,50 less 10 % per 100 m
    lineAt(400);
    EXPECT_DOUBLE_EQ(number("PE2"), 1000);
    EXPECT_DOUBLE_EQ(number("BPREIS2"), 3.49);
}

TEST_F(ImportTest, AMalformedUglFileLeavesTheDocumentAsItWas) {
    offer({line(100, "4712")});
    const std::string before = storedBytes();
    // Records 1 and 2 are good and only the third has an unreadable quantity, so an import that
    // wrote while reading would already have added lines.
    file("kaputt.ugl", fixed({{1, "KOP"}}) + "\n" + poa("4711", "1000", "T") + "\n" + poa("4712", "zwei", "T") + "\n");
    options("N");
    script.message("H10-39");
    // F10 starts without an action here, so the check at the end shows that the import binds it
    // even when the file is refused.
    clearKeyAction(fn(10));
    uglueber(v);
    EXPECT_TRUE(script.done());
    EXPECT_NE(script.record().back().lines[1].find("Satz 3 (POA)"), std::string::npos);
    EXPECT_EQ(storedBytes(), before);
    EXPECT_TRUE(runKeyAction(fn(10)));
}

// A byte-order mark is passed over (the file reads as without it); a file past the limit
// is refused before it is read, naming file and limit, the document as it was.
TEST_F(ImportTest, AByteOrderMarkIsPassedOverAndAFilePastTheLimitRefused) {
    offer({line(100, "4712")});
    // If the three bytes of the mark were kept, POA would start at column 4 and the record
    // wouldn't be recognised.
    file("mark.ugl", "\xEF\xBB\xBF" + poa("4711", "1000", "T") + "\n");
    options("N");
    script.message("H10-39");
    uglueber(v);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(shown(), (std::vector<Shown>{{100, "4712", 1}, {200, "4711", 1}}));
    const std::string before = storedBytes();
    file("gross.ugl", "");
    // One byte past the limit. The empty file is made first, because it has to exist before it can
    // be enlarged.
    fs::resize_file(importDir / "gross.ugl", kImportGrenze + 1);  // sparse: no room taken
    options("N");
    const auto& refused = script.message("H10-39");
    uglueber(v);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_NE(refused.lines().at(1).find("gross.ugl ist größer als 64 MB (67108864 Bytes)"), std::string::npos)
        << refused.lines().at(1);
    EXPECT_EQ(storedBytes(), before);
}

TEST_F(ImportTest, CancelledOptionsReadNothing) {
    offer({});
    file("auftrag.ugl", poa("4711", "1000", "T") + "\n");
    // No message is queued, since a cancelled import ends without its closing message.
    script.dialog("Einlesen UGL-Dateien").press("Abbruch");
    uglueber(v);
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ImportTest, TheMinutesPassFindsEachLinesOwnArticleExactly) {
    // A line that was there before the import: the pass goes over the whole document and not just
    // over the lines it has added.
    Line lower = line(100, "4711");
    lower["LIEFERER"] = V("GC");
    offer({lower, line(200, "4711X")});
    file("auftrag.ugl", poa("4711", "1000", "Text") + "\n");
    options("N", "J");
    script.message("H10-39");
    uglueber(v);
    lineAt(100);
    EXPECT_DOUBLE_EQ(number("MIN"), 12);
    // 12 minutes at the 0.5 from SetUp.
    EXPECT_DOUBLE_EQ(number("LOHN"), 6);
    lineAt(200);
    EXPECT_DOUBLE_EQ(number("MIN"), 0);  // no article "4711X": a prefix is no match
    lineAt(300);
    EXPECT_DOUBLE_EQ(number("MIN"), 12);
}

TEST_F(ImportTest, ControlCharactersInATextTakeTheMastersTextsOfThatArticleOnly) {
    offer({});
    // The tab makes the text unusable, so 4711 takes the master's text. "47" is only the beginning
    // of that number and must not borrow its text.
    file("auftrag.ugl", poa("4711", "1000", "Kabel\tgrün") + "\n" + poa("47", "1000", "Kurz\tnummer") + "\n");
    options("N");
    script.message("H10-39");
    uglueber(v);
    lineAt(100);
    EXPECT_EQ(text("ARTTEXT1"), "Text 4711");
    lineAt(200);
    EXPECT_EQ(text("ARTTEXT1"), "Kurz\tnummer");  // no article "47"
}

std::string htFile(std::initializer_list<std::pair<std::string, std::string>> posten, bool link = false) {
    // A header, one record per article and a blank record at the end, each 63 bytes long. With
    // link set, the first article is marked LI instead of AR, which marks its number as one that
    // may be replaced.
    std::string out(63, 'H');
    bool first = true;
    for (const auto& [artsch, menge] : posten) {
        out += fixed({{3, link && first ? "LI" : "AR"}, {6, artsch}, {21, menge}}, 63);
        first = false;
    }
    return out + std::string(63, ' ');
}

TEST_F(ImportTest, PlanningListLinesArePricedUnattendedAfterTheLastLine) {
    Line last = line(250, "4712");
    // The imported lines take over the TEIL of the line they follow, so it gets a value here that
    // can be recognised.
    last["TEIL"] = V("3");
    offer({last});
    file("plan.ht", htFile({{"4711", "00001500"}, {"4712", "00002000"}}));
    script.message("");
    gisueber(v);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(shown(), (std::vector<Shown>{{250, "4712", 1}, {300, "4711", 1.5}, {400, "4712", 2}}));
    lineAt(300);
    EXPECT_EQ(text("ARTTEXT1"), "Wand-WC");
    EXPECT_DOUBLE_EQ(number("BPREIS"), 99.5);
    EXPECT_EQ(text("TEIL"), "3");
    // One mask for each line of the list, each run without being shown.
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_TRUE(masks[0].wahlf7);
    EXPECT_TRUE(fs::exists(importDir / "plan.ht"));  // the user's file stays
}

TEST_F(ImportTest, AListWithoutLinesSaysSoAndLeavesTheDocumentUnchanged) {
    offer({line(100, "4712")});
    const std::string before = storedBytes();
    file("leer.ht", htFile({}));
    script.message("");
    // Set beforehand, so that the check below notices if an import without lines marks the record
    // as new after all.
    v.satzneu = false;
    gisueber(v);
    EXPECT_TRUE(script.done());
    std::vector<std::string> messages;
    for (const auto& seen : script.record())
        if (seen.kind == ui::headless::SeenKind::Message) messages.push_back(seen.lines.at(1));
    EXPECT_EQ(messages, std::vector<std::string>{"Es wurde nichts eingelesen   "});
    EXPECT_FALSE(v.satzneu);
    EXPECT_EQ(storedBytes(), before);
}

// The lines of a list are one change: while it is written, another workstation can't
// take the document's table lock under the lines written so far; a table lock held
// before the list refuses it, and the document stays as it was.
TEST_F(ImportTest, AListIsWrittenWholeOrRefusedLeavingTheDocumentAsItWas) {
    offer({line(100, "4712")});
    shareDocument();
    const auto before = shown();
    file("plan.ht", htFile({{"4711", "00001000"}, {"4712", "00002000"}}));
    const std::string table = (inst.folder("ANG") / "A1234.dbf").string();
    std::vector<bool> heldMidway;
    // This action runs once for each line in the middle of the write, which makes it the place to
    // try the table lock from outside. Two entries of false mean that both attempts were refused.
    registerAction("vormask4", [&] {
        const OtherWorkstation other(OtherWorkstation::locksTable(table));
        heldMidway.push_back(other.held());
    });
    script.message("");  // "Daten werden eingelesen"
    gisueber(v);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(heldMidway, (std::vector<bool>{false, false})) << "a table lock under the lines being written";
    EXPECT_EQ(shown().size(), before.size() + 2);

    const auto written = shown();
    file("plan.ht", htFile({{"4711", "00001000"}, {"4712", "00002000"}}));
    // Held to the end of the test, so that the whole second import runs against it.
    OtherWorkstation holder(OtherWorkstation::locksTable(table));
    ASSERT_TRUE(holder.held());
    g<Network>().abbart = "H";
    // With the wait cut to 1 ms the refused lock is reported at once. The hook is put back before
    // the results are compared, so the reading there runs with the normal wait.
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    script.message("");  // "Daten werden eingelesen"
    // "N" gives up instead of trying again; the two messages after it belong to the refusal.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(Enter);
    script.message("H9010");
    auto& refused = script.message("");
    gisueber(v);
    shortWait.restore();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(refused.lines().at(1), "Satz kann nicht angelegt werden       ");
    EXPECT_EQ(shown(), written);
}

// An import in another process, which ends at the engine's write number
// `killAt` (0: never); answers the writes it made when it ran to its end.
int importInChild(const std::function<void()>& import, int killAt, const fs::path& countFile) {
    // The child works on a copy of the memory but on the same files. Its counters and queued
    // answers are its own, so each call starts counting at 0 and the parent's script isn't used
    // up.
    const pid_t child = ::fork();
    if (child == 0) {
        // Static, because the hook's lambda captures nothing and could not reach local variables.
        static int writes = 0;
        static int limit = 0;
        limit = killAt;
        dbf::testing::beforeWrite = [] {
            // _exit runs no destructors and flushes no buffers, so the process ends as if it had
            // been killed. The count is 1 at the first write, so a limit of 0 is never met. Exit
            // code 0 means ended here, 1 means the import came to its end.
            if (++writes == limit) ::_exit(0);
        };
        import();
        // The count goes through a file because the child's memory is lost with it. The temporary
        // stream is closed at the end of this statement, which matters as the _exit after it would
        // not flush it.
        std::ofstream(countFile) << writes;
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status);
}

TEST_F(ImportTest, AnImportKilledHalfWayLeavesTheDocumentAsItWas) {
    const fs::path countFile = inst.root() / "writes";
    const std::string list = fixed({{1, "KOP"}, {24, "BE"}, {26, "42"}}) + "\r\n" + poa("4711", "2000", "Kabel") +
                             "\r\n" + poa("4712", "1000", "Dose") + "\r\nEND\r\n";
    // Runs in the child, answers included, so that nothing is left in the parent's script from one
    // round to the next.
    auto import = [&] {
        file("liste.ugl", list);
        options("N");
        script.message("H10-39");
        uglueber(v);
    };
    auto start = [&] {
        ws.area(area::DOCUMENT).close();
        offer({line(100, "4712")});
        shareDocument();
    };
    start();
    const auto before = shown();
    // One run to the end first: it shows what the finished import looks like and how many writes
    // there are to be killed at.
    ASSERT_EQ(importInChild(import, 0, countFile), 1);
    // The parent opens its tables again after each child. Only then does it read what the child
    // has left on disk, and an unfinished change is dealt with by this opening.
    ws.closeAll();
    ASSERT_TRUE(datopen("S").ok);
    shareDocument();
    const auto after = shown();
    int total = 0;
    std::ifstream(countFile) >> total;
    // The lines are one change of the document: killed at any write of it, the next
    // opener finds the document as it was, or (killed once the change had landed whole,
    // before its done mark) as the import leaves it; never a part of it.
    ASSERT_GT(total, 4);
    for (int killAt = 1; killAt <= total; ++killAt) {
        SCOPED_TRACE(killAt);
        start();
        // 0 proves that the child really ended at this write; 1 would mean the import got by
        // without reaching it.
        EXPECT_EQ(importInChild(import, killAt, countFile), 0);
        ws.closeAll();
        ASSERT_TRUE(datopen("S").ok);
        shareDocument();
        const auto now = shown();
        EXPECT_TRUE(now == before || now == after) << now.size() << " lines";
    }
}

TEST_F(ImportTest, LinkNumbersAreReplacedOnJ) {
    for (const char* answer : {"J", "N"}) {
        offer({});
        // The recorded masks outlast a round, so they are emptied to count those of this answer
        // alone.
        masks.clear();
        search = [] {};  // a number the master lacks is kept
        file("plan.ht", htFile({{"47.11", "00001000"}}, true));
        script.dialog("").type("liers", answer).key(Enter);
        script.message("");
        gisueber(v);
        EXPECT_TRUE(script.done()) << answer;
        ASSERT_EQ(masks.size(), 1u);
        // "J" takes the point out of the number, "N" leaves it as the list has it.
        EXPECT_EQ(masks[0].artschdf, std::string(answer) == "J" ? "4711" : "47.11") << answer;
        ws.closeAll();
        ASSERT_TRUE(datopen("S").ok);
    }
}

TEST_F(ImportTest, AnUnknownNumberIsChosenBeforeAnythingIsWritten) {
    offer({});
    std::vector<std::string> asked;
    // Only called for a number the master lacks; what it records shows that 4711 was found without
    // asking.
    search = [&] {
        asked.push_back(xb::rtrim(g<DocumentContext>().artschdf));
        g<DialogState>().esca = true;  // the search left without a choice
    };
    file("plan.ht", htFile({{"4711", "00001000"}, {"FREMD", "00001000"}}));
    gisueber(v);
    EXPECT_EQ(asked, std::vector<std::string>{"FREMD"});
    // Not even 4711 is written, although it stands before the unknown number: all numbers are
    // settled before the first line is added.
    EXPECT_TRUE(shown().empty());
}

TEST_F(ImportTest, TheUgsListIsReadWhole) {
    offer({});
    std::string text = "V" + std::string(60, ' ') + "\r\n";
    // Each record is 33 characters and a line end, 35 bytes; 500 of them with the header line make
    // 17563 bytes.
    for (int i = 0; i < 500; ++i) text += fixed({{1, "A "}, {7, "4712"}, {25, "00001000"}}, 33) + "\r\n";
    file("plan.UGS", text);
    script.message("");
    digisueber(v);
    EXPECT_EQ(shown().size(), 500u);  // beyond the first 13000 bytes too
    EXPECT_DOUBLE_EQ(std::get<2>(shown().back()), 1);
}

TEST_F(ImportTest, BathPlannerLinesAreOwnArticlesWithTheirTextsInFull1252) {
    offer({});
    // Leading blanks go first: the text stands at 26 of what remains.
    const std::string content =
        in1252(fixed({{1, "WT-1"}, {26, "Waschtisch weiß"}}) + "\r\n" + fixed({{1, "   "}, {4, "SP-2"}, {29, "Spiegel"}}) +
               "\r\n" + fixed({{1, "kurz"}}) + "\r\n" + fixed({{1, "FL-3"}, {26, "Fliesen Öl-grün"}}));
    file("bad.ol", content);
    badplan(v);
    // Four records but three lines: "kurz" has no text at 26 and gives none, while the last record
    // counts although no line end follows it. Each line carries the article "E" and not the
    // planner's number.
    EXPECT_EQ(shown(), (std::vector<Shown>{{100, "E", 1}, {200, "E", 1}, {300, "E", 1}}));
    lineAt(100);
    EXPECT_EQ(text("ARTTEXT1"), "Waschtisch weiß");
    EXPECT_EQ(text("ME"), "ST");
    lineAt(200);
    EXPECT_EQ(text("ARTTEXT1"), "Spiegel");
    const std::string stored = storedBytes();
    // Stored in code page 850, where Ö is 99, ü is 81 and ß is E1, although the file had them in
    // 1252.
    EXPECT_NE(stored.find("Fliesen \x99l-gr\x81n"), std::string::npos);
    EXPECT_NE(stored.find("wei\xe1"), std::string::npos);
    // These lines are written without the value mask, as they have no article in the master to be
    // priced from.
    EXPECT_TRUE(masks.empty());
}

}  // namespace
}  // namespace veq::test

namespace veq::test {
namespace {

TEST_F(ImportTest, PlanningListLinesGoThroughTheValueMaskWithoutItsDialog) {
    // The pricing actions themselves are registered here, so the line is calculated by them
    // instead of merely recorded as a mask.
    registerPricingActions(actionTable());
    g<FirmSettings>().runddf = "N";
    g<FirmSettings>().bildart = "N";
    offer({});
    file("plan.ht", htFile({{"4711", "00002000"}}));
    // No dialog is queued, so the mask must do its work without asking for anything.
    script.message("");
    gisueber(v);
    EXPECT_TRUE(script.done()) << script.transcript();
    doc().goTop();
    EXPECT_EQ(text("ARTSCH"), "4711");
    EXPECT_DOUBLE_EQ(number("MENGE"), 2);
    // The price the pricing actions arrive at, and not the 99.50 that SetUp gives this article in
    // the planning list's own table.
    EXPECT_DOUBLE_EQ(number("BPREIS"), 15);
}

}  // namespace
}  // namespace veq::test
