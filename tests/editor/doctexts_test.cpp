// Texts put into a document from the editor: a run of text lines edited as one running
// text, a text block inserted and stored, and an article's long and dimension texts
// taken over below its line.
#include <gtest/gtest.h>

#include <tuple>

#include "editor/dteinles.h"
#include "editor/editorstate.h"
#include "editor/vorflosk.h"
#include "editor/vortext2.h"
#include "editor/vortext3.h"
#include "editor_fixture.h"
#include "state/runstate.h"
#include "support/catalogue_tables.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {
namespace {

using namespace ui::key;

// A line as compared: number, key word, both texts, title number, record kind.
using Shown = std::tuple<double, std::string, std::string, std::string, std::string, std::string>;

// The base of all three test groups here. The tests fill a document with offer(), set the cursor
// and the fields of v by hand as the editor would, queue the expected windows in the script and
// then call the command. Results are compared either as shown() lines or as raw records().
class DocTexts : public EditorTest {
protected:
    // Declared ahead of v because v is constructed with it, and members are initialised in the
    // order of their declaration.
    EditorRequests requests;
    Vormaske v{area::DOCUMENT, requests};

    // Walks the document in its current order, which offer() sets up on APOS, and leaves deleted
    // lines out. Texts lose their trailing padding, so expected rows can be written without the
    // field width. The record pointer is put back at the end, so a look between two commands does
    // not move the cursor they work from.
    std::vector<Shown> shown() {
        std::vector<Shown> out;
        dbf::WorkArea& d = doc();
        const auto here = d.recno();
        for (d.goTop(); !d.eof(); d.skip())
            if (!d.deleted())
                out.emplace_back(d.fieldGet("APOS").number(), xb::rtrim(d.fieldGet("ARTSCH").text()),
                                 xb::rtrim(d.fieldGet("ARTTEXT1").text()), xb::rtrim(d.fieldGet("ARTTEXT2").text()),
                                 xb::rtrim(d.fieldGet("TEIL").text()), xb::rtrim(d.fieldGet("GA").text()));
        d.goTo(static_cast<std::uint32_t>(here));
        return out;
    }
    // Every record with its deleted flag, as a second reader would compare the file.
    std::vector<std::string> records() {
        std::vector<std::string> out;
        dbf::WorkArea& d = doc();
        const auto here = d.recno();
        // Goes by record number and not by the index, so records that were appended, deleted or
        // renumbered show up even when shown() would give the same lines.
        for (std::uint32_t r = 1; r <= d.recCount(); ++r) {
            d.goTo(r);
            std::string rec = d.deleted() ? "*" : " ";
            for (int f = 1; f <= d.fieldCount(); ++f) {
                const xb::Value x = d.fieldGet(f);
                // Texts keep their padding and numbers get six decimals. A value that is neither
                // number nor text adds just the separator, so two equal strings say nothing about
                // such a field.
                rec += (x.isNumber() ? std::to_string(x.number()) : x.isText() ? x.text() : "") + "|";
            }
            out.push_back(rec);
        }
        d.goTo(static_cast<std::uint32_t>(here));
        return out;
    }
    // Stops on the first record with this number without looking at its deleted flag. When no
    // record has the number, the cursor is left at the end of the file.
    void cursorOn(double apos) {
        for (doc().goTop(); !doc().eof() && doc().fieldGet("APOS").number() != apos; doc().skip()) {
        }
    }
    // The "?" tells a window without the memo field from one whose memo is empty; a check against
    // "" would otherwise pass on the wrong window.
    static std::string memoOf(ui::Dialog& d) {
        for (ui::Item& it : d.items())
            if (it.anchor && it.anchor->name() == "cMemo1") return it.anchor->get().text();
        return "?";
    }
    ui::headless::DialogExpectation& textArea() { return script.dialog("Inhalt des Textbereiches"); }
    // This title serves both the dimension text edited with key D and the successive windows of a
    // text block, so the order in which expectations are queued decides which window each one
    // answers.
    ui::headless::DialogExpectation& blockText() { return script.dialog("Inhalt des Textbausteins"); }
};

// Ten words of nine letters. In a text field of 40 characters four words and three blanks take 39,
// and a fifth would need 49, so the text breaks into lines of four, four and two words.
const std::string kHundred =
    "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg hhhhhhhhh iiiiiiiii jjjjjjjjj";

TEST_F(DocTexts, KeyTOnAnArticleLineWritesANewTextWrappedAtTheWidth) {
    offer({line(100, "KABEL"), line(200, "ROHR")});
    cursorOn(100);
    v.textkenn = "T";
    v.aposdf = 102;
    v.teildf = "3";
    // The cursor stands on an article line, so there is no old text to gather and the memo has to
    // open empty.
    textArea().check([](ui::Dialog& d) { EXPECT_EQ(memoOf(d), ""); }).type("cMemo1", kHundred).press("OK");
    vortext2(v);
    script.verify();
    EXPECT_EQ(shown(), (std::vector<Shown>{{100, "KABEL", "", "", "1", "N"},
                                           {102, "TEXTZEILE", "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd", "", "3", "N"},
                                           {104, "TEXTZEILE", "eeeeeeeee fffffffff ggggggggg hhhhhhhhh", "", "3", "N"},
                                           {106, "TEXTZEILE", "iiiiiiiii jjjjjjjjj", "", "3", "N"},
                                           {200, "ROHR", "", "", "1", "N"}}));
    // Three lines were written from 102 in steps of two, so the next free number is 102 + 3 * 2 =
    // 108.
    EXPECT_EQ(v.aposdf, 108);
    EXPECT_TRUE(v.satzneu);
}

TEST_F(DocTexts, KeyDGathersFromTheCursorAndWritesTwoMemoLinesToALine) {
    offer({line(100, "KABEL"), textLine(110, "DIMTEXT", "eins", "1b"), textLine(112, "DIMTEXT", "zwei", "2b"),
           textLine(114, "DIMTEXT", "drei"), line(200, "ROHR")});
    // The cursor starts on the second of three dimension lines. 110 lies above it, so its text
    // must neither appear in the memo nor be changed by the edit.
    cursorOn(112);
    v.textkenn = "D";
    v.aposdf = 112;
    v.teildf = "1";
    blockText()
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(memoOf(d)).substr(0, 4), "zwei"); })
        .type("cMemo1", "zwei\r\n2b\r\ndrei")
        .press("OK");
    vortext2(v);
    script.verify();
    EXPECT_EQ(shown(), (std::vector<Shown>{{100, "KABEL", "", "", "1", "N"},
                                           {110, "DIMTEXT", "eins", "1b", "1", "N"},
                                           {112, "DIMTEXT", "zwei", "2b", "1", "N"},
                                           {114, "DIMTEXT", "drei", "", "1", "N"},
                                           {200, "ROHR", "", "", "1", "N"}}));
}

TEST_F(DocTexts, ACancelledEditLeavesTheDocumentRecordForRecord) {
    for (const char* kind : {"T", "D"}) {
        SCOPED_TRACE(kind);
        // Both passes write the same table A1234, so the one still open has to be closed before
        // offer() creates it again.
        doc().close();
        offer({line(100, "KABEL"), textLine(110, "TEXTZEILE", "alt"), textLine(112, "DIMTEXT", "x", "y")});
        cursorOn(std::string(kind) == "T" ? 110 : 112);
        const auto before = records();
        v.textkenn = kind;
        v.aposdf = std::string(kind) == "T" ? 110 : 112;
        script.dialog("").type("cMemo1", "ganz neu").key(Esc);
        vortext2(v);
        script.verify();
        // Compared record by record, because an edit that deleted the old lines and appended equal
        // ones would look unchanged in shown().
        EXPECT_EQ(records(), before);
        EXPECT_FALSE(v.satzneu);
    }
}

TEST_F(DocTexts, WithoutLineBreaksInRunningTextOldLinesComeBackAsOneText) {
    g<RunState>().chrex = "N";
    offer({line(100, "KABEL"), textLine(102, "TEXTZEILE", "Die Leitung wird"), textLine(104, "TEXTZEILE", "im Keller"),
           textLine(106, "TEXTZEILE", "verlegt."), line(200, "ROHR")});
    cursorOn(102);
    v.textkenn = "T";
    v.aposdf = 102;
    v.teildf = "1";
    // Nothing is typed, so the joined text comes from gathering the old lines alone. With single
    // blanks between them the three pieces make 35 characters, which fit one field of 40; the text
    // therefore goes back as 102, and 104 and 106 disappear.
    textArea().press("OK");
    vortext2(v);
    script.verify();
    EXPECT_EQ(shown(), (std::vector<Shown>{{100, "KABEL", "", "", "1", "N"},
                                           {102, "TEXTZEILE", "Die Leitung wird im Keller verlegt.", "", "1", "N"},
                                           {200, "ROHR", "", "", "1", "N"}}));
}

TEST_F(DocTexts, TheLineNumberCanBeChangedAndAnEmptiedTextTakesTheOldLinesOut) {
    offer({line(100, "KABEL"), textLine(102, "TEXTZEILE", "weg"), line(300, "ROHR")});
    cursorOn(102);
    v.textkenn = "T";
    v.aposdf = 102;
    v.teildf = "1";
    textArea().type("aposdf", "150").type("cMemo1", "eins\r\nzwei").press("OK");
    vortext2(v);
    EXPECT_EQ(lineNumbers(), (std::vector<double>{100, 150, 152, 300}));
    cursorOn(150);
    // vortext2 moves aposdf on past the lines it writes, so it is set back to the line under the
    // cursor before the second edit.
    v.aposdf = 150;
    textArea().type("cMemo1", "").press("OK");
    vortext2(v);
    script.verify();
    EXPECT_EQ(lineNumbers(), (std::vector<double>{100, 300}));
}

TEST_F(DocTexts, LinesThatDoNotFitBeforeTheNextLineAreAskedFirst) {
    offer({line(100, "KABEL"), line(103, "ROHR")});
    cursorOn(100);
    v.textkenn = "T";
    v.aposdf = 102;
    const auto before = records();
    // Two lines from 102 would need 102 and 104, but the next line already stands at 103. That
    // collision brings up the question, and answering N must leave both the records and aposdf as
    // they were.
    textArea().type("cMemo1", "eins\r\nzwei").press("OK");
    script.dialog("Textzeilen").type("antwort", "N").press("OK");
    vortext2(v);
    script.verify();
    EXPECT_EQ(records(), before);
    EXPECT_EQ(v.aposdf, 102);
}

TEST_F(DocTexts, TextLinesGoIntoTheMemoBufferAsStoredOrCleaned) {
    offer({textLine(100, "TEXTZEILE", "  zwei vorn", "  beidseits  "), textLine(102, "TEXTZEILE", "mit\r\numbruch")});
    // The row width for arttextcrlese1, chosen different from the field width of 40 so that the
    // two ways of padding can be told apart below.
    v.weite = 20;
    cursorOn(100);
    arttextcrlese1(v);
    cursorOn(102);
    arttextcrlese1(v);
    // arttextcrlese1 adds one row for each of the two texts, padded to weite and ended with a
    // newline. Leading blanks of the first text stay, the second is trimmed on both sides, a break
    // inside a text is removed without a blank in its place, and an empty second text still gives
    // a blank row.
    EXPECT_EQ(v.textfelddf, xb::padr("  zwei vorn", 20) + "\n" + xb::padr("beidseits", 20) + "\n" +
                                xb::padr("mitumbruch", 20) + "\n" + std::string(20, ' ') + "\n");
    // arttextcrlese1 appends to the buffer, so it is emptied here to show what arttextcrlese puts
    // in by itself: both fields at their full 40 characters, with the inner break kept and no
    // newline between them.
    v.textfelddf.clear();
    arttextcrlese(v);
    EXPECT_EQ(v.textfelddf, xb::padr("mit\r\numbruch", 40) + std::string(40, ' '));
}

TEST_F(DocTexts, TheMemoViewOfTextLinesWritesNothing) {
    offer({line(100, "KABEL"), textLine(102, "TEXTZEILE", "eins", "zwei"), line(200, "ROHR")});
    const auto before = records();
    for (double at : {100.0, 102.0}) {
        cursorOn(at);
        std::string shownText;
        script.dialog("TITEL").check([&](ui::Dialog& d) {
            for (ui::Item& it : d.items())
                if (it.anchor && it.anchor->name() == "cmemo") shownText = it.anchor->get().text();
        }).press("OK");
        script.dialog("").type("tbspeicher", "J").press("OK");
        vortext2m(v);
        script.verify();
        EXPECT_EQ(xb::alltrim(shownText).empty(), at == 100.0);
        EXPECT_EQ(v.tbspeicher, "J");
    }
    EXPECT_EQ(records(), before);
}

// The text-block table of the tests: a block of three lines, one with a comment line,
// and a third block to store over.
class TextBlocks : public DocTexts {
protected:
    void SetUp() override {
        DocTexts::SetUp();
        // The base set-up has already opened the master set, so it is closed before FLOSKEL is
        // written and then opened again. offer() comes after datopen because it positions job and
        // customer in the opened tables.
        ws.closeAll();
        makeCatalogueTable(driveF / "VEQ", "FLOSKEL",
                           {{{"ARTSCH", xb::Value("GARANTIE")}, {"ARTTEXT1", xb::Value("Gewährleistung")},
                             {"BAUSTEIN", xb::Value("Zeile eins\r\nZeile zwei\r\nZeile drei")}},
                            {{"ARTSCH", xb::Value("HINWEIS")}, {"ARTTEXT1", xb::Value("Hinweis")},
                             {"BAUSTEIN", xb::Value("$$$ nur intern\r\nBitte beachten")}},
                            {{"ARTSCH", xb::Value("ZAHLUNG")}, {"ARTTEXT1", xb::Value("Zahlung")},
                             {"BAUSTEIN", xb::Value("Zahlbar sofort")}}});
        ASSERT_TRUE(datopen("S").ok);
        // The kind of this line is blank and so reads "" after trimming, which sets it apart from
        // the inserted text lines with their N.
        offer({textLine(100, "KABEL", "Kabel", "", " "), line(200, "ROHR")});
        cursorOn(100);
        g<DialogState>().titelzeile = "Textbaustein";
    }
    // Looks a block up by its key and moves the record pointer of FLOSKEL in doing so. "(none)"
    // keeps a missing block apart from one that is stored with an empty text.
    std::string block(const std::string& key, const char* field = "BAUSTEIN") {
        dbf::WorkArea& b = ws.area(area::FLOSKEL);
        return b.seek(xb::Value(key)) ? xb::rtrim(b.fieldGet(field).text()) : "(none)";
    }
    void chooseBlock(const std::string& key) {
        script.dialog("Textbaustein").type("flosdf", key).press("OK");
    }
};

TEST_F(TextBlocks, ABlockGoesInAfterTheCurrentLineInStepsOfFive) {
    // Typed in small letters on purpose: the block is stored as GARANTIE and has to be found all
    // the same.
    chooseBlock("garantie");
    blockText().press("OK");
    blockText()
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("Zeile drei"), std::string::npos); })
        .press("OK");
    vorflosk(v);
    vorflos2(v);
    script.verify();
    EXPECT_EQ(shown(), (std::vector<Shown>{{100, "KABEL", "Kabel", "", "1", ""},
                                           {102, "TEXTZEILE", "Zeile eins", "", "1", "N"},
                                           {107, "TEXTZEILE", "Zeile zwei", "", "1", "N"},
                                           {112, "TEXTZEILE", "Zeile drei", "", "1", "N"},
                                           {200, "ROHR", "", "", "1", "N"}}));
    // The first line goes two after the current one, to 102, and the others follow in steps of
    // five, 107 and 112, which leaves 117 as the next number.
    EXPECT_EQ(v.aposdf, 117);
}

TEST_F(TextBlocks, CommentLinesStayInTheBlockButNotInTheDocument) {
    chooseBlock("HINWEIS");
    blockText().press("OK");
    blockText().type("tbspeicher", "J").press("OK");
    blockText().press("OK");  // stored under its own key
    vorflosk(v);
    vorflos2(v);
    script.verify();
    // The $$$ line uses up no number: the second line of the block is the first to reach the
    // document and gets 102.
    EXPECT_EQ(lineNumbers(), (std::vector<double>{100, 102, 200}));
    cursorOn(102);
    EXPECT_EQ(xb::rtrim(doc().fieldGet("ARTTEXT1").text()), "Bitte beachten");
    EXPECT_EQ(block("HINWEIS"), "$$$ nur intern\r\nBitte beachten");
}

TEST_F(TextBlocks, StoringOverAnotherBlockIsAskedAndABlankKeyRefused) {
    chooseBlock("GARANTIE");
    blockText().type("cMemo1", "Neuer Text").press("OK");
    // The N in flosein keeps the text out of the document while the J in tbspeicher still asks for
    // it to be stored, so the document is expected to stay at 100 and 200.
    blockText().type("flosein", "N").type("tbspeicher", "J").press("OK");
    blockText().type("flosdf", "ZAHLUNG").press("OK");
    blockText().type("antwort", "N").press("OK");
    vorflosk(v);
    vorflos2(v);
    script.verify();
    EXPECT_EQ(block("ZAHLUNG"), "Zahlbar sofort");
    // Refusing to overwrite ZAHLUNG must not send the changed text back to the block it was read
    // from either.
    EXPECT_EQ(block("GARANTIE"), "Zeile eins\r\nZeile zwei\r\nZeile drei");
    EXPECT_EQ(lineNumbers(), (std::vector<double>{100, 200}));

    g<DialogState>().titelzeile = "Textbaustein";
    chooseBlock("GARANTIE");
    blockText().type("cMemo1", "Neuer Text").press("OK");
    blockText().type("flosein", "N").type("tbspeicher", "J").press("OK");
    // OK with a blank key leaves this window open, which is why the Esc that ends it belongs to
    // the same expectation.
    blockText().type("flosdf", "").press("OK").key(Esc);
    // vorflosk runs alone here, and the verify after it shows that the windows for storing and for
    // the key are part of it and do not wait for vorflos2.
    vorflosk(v);
    script.verify();
    EXPECT_EQ(ws.area(area::FLOSKEL).recCount(), 3u);  // no block under a blank key
    EXPECT_EQ(block("GARANTIE"), "Zeile eins\r\nZeile zwei\r\nZeile drei");
}

TEST_F(TextBlocks, AnUnknownKeyOpensThePickerAndACancelledReadInInsertsNothing) {
    // "H" is the beginning of HINWEIS but no key of its own, so leaving the field opens the
    // picker.
    script.dialog("Textbaustein").type("flosdf", "H").key(Tab).press("OK");
    script.dialog("Auswahl der Textbausteine").key(Enter);
    blockText().press("OK");
    blockText().key(Esc);
    // The expectations above are only queued and no window has run yet, so this is still the
    // untouched document.
    const auto before = records();
    vorflosk(v);
    vorflos2(v);
    script.verify();
    EXPECT_EQ(records(), before);
}

// An article with a long text of five lines and a dimension text of five lines.
class TakeOver : public DocTexts {
protected:
    // Builds everything a take-over starts from, and the order matters: tables are written while
    // closed, then opened, the article is found in ARTIKEL, and the document is opened with the
    // cursor on its article line. tkz1 is the processing code under test and ga the kind of the
    // article line. The long text hangs on supplier and LTNR, the dimension text on supplier and
    // article number.
    void article(const std::string& tkz1, const std::string& ga = "N") {
        ws.closeAll();
        makeCatalogueTable(driveF / "VEQ", "ARTIKEL",
                           {{{"ARTSCH", xb::Value("KABEL")}, {"LIEFERER", xb::Value("01")}, {"TKZ1", xb::Value(tkz1)},
                             {"TKZ2", xb::Value("0")}, {"LTNR", xb::Value("L1")},
                             {"ARTTEXT1", xb::Value("Kabel")}, {"ARTTEXT2", xb::Value("Artikeltext 2")}}});
        std::vector<Row> lt, dim;
        for (int k = 1; k <= 5; ++k) {
            lt.push_back({{"LIEFERER", xb::Value("01")}, {"LTNR", xb::Value("L1")},
                          {"ZNR", xb::Value(xb::strzero(static_cast<double>(k), 2))}, {"LTEXT", xb::Value("l" + std::to_string(k))}});
            dim.push_back({{"LIEFERER", xb::Value("01")}, {"ARTSCH", xb::Value("KABEL")}, {"UKZ", xb::Value("F")},
                           {"ZNR", xb::Value(xb::strzero(static_cast<double>(k), 2))}, {"ARTTEXT1", xb::Value("d" + std::to_string(k))}});
        }
        makeCatalogueTable(driveF / "VEQ", "LANGTEXT", lt);
        makeCatalogueTable(driveF / "VEQ", "DIMTEXT", dim);
        ASSERT_TRUE(datopen("S").ok);
        ws.area(area::ARTIKEL).setOrder(1);
        ASSERT_TRUE(ws.area(area::ARTIKEL).seek(xb::Value("KABEL")));
        offer({textLine(300, "KABEL", "Kabel", "NYM", ga), line(400, "ROHR")});
        cursorOn(300);
        g<DocumentContext>().artschdf = xb::padr("KABEL", 15);
        g<DialogState>().titelzeile = "Artikelzeile";
        v.aposdf = 300;
        v.teildf = "2";
        v.dtanz = "J";
        // v is shared by all cases of a test, so the flag has to be cleared or the result of an
        // earlier take-over would stand in for this one.
        v.satzneu = false;
    }
};

TEST_F(TakeOver, TheProcessingCodeDecidesWhatIsTakenOverAndWhere) {
    using S = std::vector<Shown>;
    const Shown rohr{400, "ROHR", "", "", "1", "N"};
    // Lines that are taken over carry part "2" from teildf, while the article line keeps the "1"
    // it was created with.
    auto t = [](double apos, std::string a, std::string b, std::string ga = "N") {
        return Shown{apos, "DIMTEXT", a, b, "2", ga};
    };
    auto art = [](std::string a, std::string b, std::string ga = "N") { return Shown{300, "KABEL", a, b, "1", ga}; };
    // Codes 4, 5 and A put their texts below the article line: 4 the long text, 5 the dimension
    // text, A both. Codes 1 and 3 write the first two long-text lines over the article's own
    // texts, and 1 moves the article's second text to the end. Code 2 replaces just the second
    // text, with d1. Each kind of text starts on a new line, so l5 stands alone before d1, and a
    // dimension text is closed by an empty line.
    const struct {
        const char* code;
        const char* typed;  // the code after the window
        bool confirmAnyway;
        S lines;
    } cases[] = {
        {"5", "5", false, {art("Kabel", "NYM"), t(302, "d1", "d2"), t(304, "d3", "d4"), t(306, "d5", ""), t(308, "", ""), rohr}},
        {"2", "2", false, {art("Kabel", "d1"), t(302, "d2", "d3"), t(304, "d4", "d5"), t(306, "", ""), rohr}},
        {"3", "3", false,
         {art("l1", "l2"), t(302, "l3", "l4"), t(304, "l5", ""), t(306, "d1", "d2"), t(308, "d3", "d4"),
          t(310, "d5", ""), t(312, "", ""), rohr}},
        {"1", "1", false, {art("l1", "l2"), t(302, "l3", "l4"), t(304, "l5", ""), t(306, "Artikeltext 2", ""), rohr}},
        {"4", "4", false, {art("Kabel", "NYM"), t(302, "l1", "l2"), t(304, "l3", "l4"), t(306, "l5", ""), rohr}},
        {"A", "A", false,
         {art("Kabel", "NYM"), t(302, "l1", "l2"), t(304, "l3", "l4"), t(306, "l5", ""), t(308, "d1", "d2"),
          t(310, "d3", "d4"), t(312, "d5", ""), t(314, "", ""), rohr}},
        {"0", "0", true, {art("Kabel", "NYM"), t(302, "d1", "d2"), t(304, "d3", "d4"), t(306, "d5", ""), t(308, "", ""), rohr}},
        {"3", "5", false, {art("Kabel", "NYM"), t(302, "d1", "d2"), t(304, "d3", "d4"), t(306, "d5", ""), t(308, "", ""), rohr}},
        {"L", "L", false, {art("Kabel", "NYM"), rohr}},
        {"6", "a", false, {art("Kabel", "NYM"), rohr}},
        {"", "", false, {art("Kabel", "NYM"), rohr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("code ") + c.code + " typed " + c.typed);
        article(c.code);
        auto& q = script.dialog("Artikelzeile").type("dtanz", "J");
        // The code field is in the window just for codes with a numeric value above zero. For "A",
        // "L", "0" and the blank code it has to be absent, so nothing may be typed into it.
        if (xb::val(c.code).value > 0) q.type("tkz1", c.typed);
        else q.check([](ui::Dialog& d) { EXPECT_EQ(d.dump().find("Verarbeitungskennz"), std::string::npos); });
        q.press("OK");
        // Code 0 brings a second window, and OK there takes the dimension text over as code 5
        // does.
        if (c.confirmAnyway) script.dialog("Artikelzeile").press("OK");
        dteinles(v);
        script.verify();
        EXPECT_EQ(shown(), c.lines);
        // The article line and ROHR are there in every case, so more than two lines means that at
        // least one was added.
        EXPECT_EQ(v.satzneu, c.lines.size() > 2);
    }
}

TEST_F(TakeOver, GroupLinesBelongToTheGroupAndACancelTakesNothing) {
    article("A", "G");
    script.dialog("Artikelzeile").press("OK");
    dteinles(v);
    script.verify();
    for (const Shown& s : shown())
        if (std::get<1>(s) == "DIMTEXT") {
            // The article line has kind G, and the lines taken over below it are marked J where
            // they would otherwise get N.
            EXPECT_EQ(std::get<5>(s), "J") << std::get<0>(s);
        }

    article("3");
    const auto before = records();
    script.dialog("Artikelzeile").type("dtanz", "J").key(Esc);
    dteinles(v);
    script.verify();
    EXPECT_EQ(records(), before);
}

TEST_F(TakeOver, DimensionTextsBringTheLongTextsTheyNameAndFillTheirValues) {
    article("5");
    // article() has already opened its own tables and document. To replace the texts, the same
    // sequence is run again: close, write, open, find the article, offer, cursor.
    ws.closeAll();
    auto dimLine = [](const char* ukz, const char* ltnr, const char* text) {
        return Row{{"LIEFERER", xb::Value("01")}, {"ARTSCH", xb::Value("KABEL")}, {"UKZ", xb::Value(ukz)},
                   {"LTNR", xb::Value(ltnr)}, {"ARTTEXT1", xb::Value(text)}};
    };
    auto ltLine = [](const char* ltnr, const char* znr, const char* text) {
        return Row{{"LIEFERER", xb::Value("01")}, {"LTNR", xb::Value(ltnr)}, {"ZNR", xb::Value(znr)},
                   {"LTEXT", xb::Value(text)}};
    };
    // F gives its own text, T brings the whole long text it names, and X is left out. The two E
    // rows name the same long text and supply its values: the runs of $ in L3 are filled in order
    // with 1200 and 30, the $ after 1200 is not shown, and L3 appears once.
    makeCatalogueTable(driveF / "VEQ", "DIMTEXT",
                       {dimLine("F", "", "Maße:"), dimLine("T", "L2", ""), dimLine("X", "", "nicht gezeigt"),
                        dimLine("E", "L3", "1200$"), dimLine("E", "L3", "30")});
    makeCatalogueTable(driveF / "VEQ", "LANGTEXT",
                       {ltLine("L2", "01", "Zwei a"), ltLine("L2", "02", "Zwei b"),
                        ltLine("L3", "01", "Länge $$$$ mm"), ltLine("L3", "02", "Breite $$ cm")});
    ASSERT_TRUE(datopen("S").ok);
    ws.area(area::ARTIKEL).setOrder(1);
    ws.area(area::ARTIKEL).seek(xb::Value("KABEL"));
    offer({textLine(300, "KABEL", "Kabel", "NYM"), line(400, "ROHR")});
    cursorOn(300);
    script.dialog("Artikelzeile").press("OK");
    dteinles(v);
    script.verify();
    // The five resulting texts are paired across the rows without regard to their source, so "Zwei
    // b" shares a line with the first text of L3.
    EXPECT_EQ(shown(), (std::vector<Shown>{{300, "KABEL", "Kabel", "NYM", "1", "N"},
                                           {302, "DIMTEXT", "Maße:", "Zwei a", "2", "N"},
                                           {304, "DIMTEXT", "Zwei b", "Länge 1200 mm", "2", "N"},
                                           {306, "DIMTEXT", "Breite 30 cm", "", "2", "N"},
                                           {308, "DIMTEXT", "", "", "2", "N"},
                                           {400, "ROHR", "", "", "1", "N"}}));
}

TEST_F(TakeOver, TheLongTextEndsWhereTheNextSuppliersTextOfThatNumberBegins) {
    article("4");
    ws.closeAll();
    // Both suppliers use the number L1. Reading on by LTNR alone would also bring in 02-1 and
    // 02-2; just the two lines of supplier 01 may arrive, and they fill a single document line.
    std::vector<Row> lt;
    for (const char* li : {"01", "02"})
        for (int k = 1; k <= 2; ++k)
            lt.push_back({{"LIEFERER", xb::Value(li)}, {"LTNR", xb::Value("L1")},
                          {"ZNR", xb::Value(xb::strzero(static_cast<double>(k), 3))},
                          {"LTEXT", xb::Value(std::string(li) + "-" + std::to_string(k))}});
    makeCatalogueTable(driveF / "VEQ", "LANGTEXT", lt);
    ASSERT_TRUE(datopen("S").ok);
    ws.area(area::ARTIKEL).setOrder(1);
    ws.area(area::ARTIKEL).seek(xb::Value("KABEL"));
    offer({textLine(300, "KABEL", "Kabel", "NYM"), line(400, "ROHR")});
    cursorOn(300);
    script.dialog("Artikelzeile").type("dtanz", "J").type("tkz1", "4").press("OK");
    dteinles(v);
    script.verify();
    EXPECT_EQ(shown(), (std::vector<Shown>{{300, "KABEL", "Kabel", "NYM", "1", "N"},
                                           {302, "DIMTEXT", "01-1", "01-2", "2", "N"},
                                           {400, "ROHR", "", "", "1", "N"}}));
}

TEST_F(TakeOver, ALongTextAloneIsOfferedWhateverTheCode) {
    article("L");
    ws.closeAll();
    // An empty DIMTEXT is the point of this test. With both texts present code L takes nothing
    // over, but here the five long-text lines arrive as three document lines, 302 to 306.
    makeCatalogueTable(driveF / "VEQ", "DIMTEXT");
    ASSERT_TRUE(datopen("S").ok);
    ws.area(area::ARTIKEL).seek(xb::Value("KABEL"));
    offer({textLine(300, "KABEL", "Kabel", "NYM"), line(400, "ROHR")});
    cursorOn(300);
    script.dialog("Artikelzeile").press("OK");
    dteinles(v);
    script.verify();
    EXPECT_EQ(lineNumbers(), (std::vector<double>{300, 302, 304, 306, 400}));
}

}  // namespace
}  // namespace veq::test
