// Text lines of a document: the one-line entry, the block editor of a position's texts
// and the writer of the edited block.
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "editor/editoractions.h"
#include "editor/editorstate.h"
#include "editor/vortext.h"
#include "editor/vortext2.h"
#include "editor/vortext3.h"
#include "data/workstation.h"
#include "editor_fixture.h"
#include "state/network.h"
#include "xb/text.h"

namespace veq::test {
namespace {

using namespace ui::key;

// A line of the document as the tests compare it: number, key word, both texts.
using ShownText = std::tuple<double, std::string, std::string, std::string>;

// Dialog answers are queued on the script before the editor runs, because the editor call itself
// opens the dialogs and returns only when they are closed. The helpers read the same document work
// area the editor works on, so where they leave its record pointer matters to the next editor
// call.
class TextTest : public EditorTest {
protected:
    std::vector<ShownText> shown() {
        std::vector<ShownText> out;
        dbf::WorkArea& d = doc();
        // The walk moves the record pointer, so its place is kept and restored below. The text
        // line entry test depends on this: after shown() it reads GA, TEIL and MENGE from the
        // current record.
        const auto here = d.recno();
        for (d.goTop(); !d.eof(); d.skip())
            if (!d.deleted())
                out.emplace_back(d.fieldGet("APOS").number(), xb::rtrim(d.fieldGet("ARTSCH").text()),
                                 xb::rtrim(d.fieldGet("ARTTEXT1").text()), xb::rtrim(d.fieldGet("ARTTEXT2").text()));
        d.goTo(static_cast<std::uint32_t>(here));
        return out;
    }
    // Every record, deleted ones too, field by field.
    std::vector<std::string> records() {
        std::vector<std::string> out;
        dbf::WorkArea& d = doc();
        // Goes by record number, not by index order, so a record that was moved, added, deleted or
        // recalled makes a difference even when the visible lines look alike. The pointer is not
        // put back and ends on the last record, which is why tests place the cursor again after
        // taking a snapshot.
        for (std::uint32_t r = 1; r <= d.recCount(); ++r) {
            d.goTo(r);
            std::string rec = d.deleted() ? "*" : " ";
            for (const char* f : {"APOS", "MENGE"}) rec += std::to_string(d.fieldGet(f).number()) + "|";
            for (const char* f : {"ARTSCH", "ARTTEXT1", "ARTTEXT2", "GA", "TEIL"}) rec += d.fieldGet(f).text() + "|";
            out.push_back(rec);
        }
        return out;
    }
    // Stops at the first line with exactly this number in document order. With no match, or in an
    // empty document, the pointer ends at the end of file, which the empty table case relies on.
    void cursorOn(double apos) {
        for (doc().goTop(); !doc().eof() && doc().fieldGet("APOS").number() != apos; doc().skip()) {
        }
    }
    // Queues a new expectation at each call rather than returning a fixed one. The second page
    // carries the same title, so only the order of queueing tells the pages apart.
    ui::headless::DialogExpectation& page1() { return script.dialog("Erfassung/Korrektur Langtext"); }
};

// Two neighbouring texts make one row, and a row counts as blank even if it holds spaces. A run of
// blank rows shrinks to one empty line, also at the end: the ten texts of the first case are five
// rows, of which the last two become one. Without a blank row no empty line is added, as in the
// second case.
TEST(TextGridRows, TextRowsAndOneEmptyLinePerBlankRun) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::vector<TextRow> rows;
    };
    const std::vector<Case> cases = {
        {"three rows then blank", {"a", "b", "c", "", "d", " ", "", "", "", ""}, {{"a", "b"}, {"c", ""}, {"d", " "}, {}}},
        {"all rows filled", {"a", "b", "c", "d"}, {{"a", "b"}, {"c", "d"}}},
        {"text, blank, blank, text, blank", {"a", "", " ", "", "", "", "b", "", "", ""}, {{"a", ""}, {}, {"b", ""}, {}}},
        {"blank throughout", {"  ", "", "", ""}, {{}}},
        {"second half alone", {"", "b"}, {{"", "b"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(gridRows(c.texts), c.rows) << c.name;
}

// With the cursor on 104 the editor still loads the whole block from 102, so typing the first text
// replaces "alt eins" and leaves "alt zwei" beside it. The rewritten block is numbered from the
// cursor's line in steps of two: 104, 106 and 108 for the closing empty line. The old 102 is gone.
TEST_F(TextTest, CtrlTEditsTheBlockAfterThePositionAndWritesItBack) {
    offer({line(100, "4711"), textLine(102, "TEXTZEILE", "alt eins", "alt zwei"), textLine(104, "TEXTZEILE", "alt drei"),
           line(200, "4712")});
    // The editor is called by its action name below, so the actions have to be registered first.
    registerEditorActions(actionTable());
    cursorOn(104);
    page1().type("dimenstext1", "neu eins").press("OK");
    callAction("vortext2s");
    EXPECT_TRUE(script.done());
    EXPECT_EQ(shown(), (std::vector<ShownText>{{100, "4711", "", ""},
                                           {104, "TEXTZEILE", "neu eins", "alt zwei"},
                                           {106, "TEXTZEILE", "alt drei", ""},
                                           {108, "TEXTZEILE", "", ""},
                                           {200, "4712", "", ""}}));
}

// There is no text line between 100 and 200, so the block starts at 100 + 2 = 102. This entry
// point writes the key word DIMTEXT, where vortext2s writes TEXTZEILE.
TEST_F(TextTest, OnThePositionLineTheBlockStartsTwoAbove) {
    offer({line(100, "4711"), line(200, "4712")});
    cursorOn(100);
    page1().type("dimenstext1", "Text").press("OK");
    vortext2d();
    EXPECT_EQ(shown(), (std::vector<ShownText>{{100, "4711", "", ""},
                                           {102, "DIMTEXT", "Text", ""},
                                           {104, "DIMTEXT", "", ""},
                                           {200, "4712", "", ""}}));
}

TEST_F(TextTest, EmptyDocumentAndOnlyLineStartAt100) {
    offer({});
    page1().type("dimenstext1", "erste").press("OK");
    vortext2d();
    EXPECT_EQ(shown(), (std::vector<ShownText>{{100, "DIMTEXT", "erste", ""}, {102, "DIMTEXT", "", ""}}));
}

TEST_F(TextTest, CancelOnAnyPageLeavesTheDocumentRecordForRecord) {
    std::vector<Line> lines = {line(100, "4711")};
    // Gives the numbers 102 to 140, enough lines that the editor needs a second page.
    for (int k = 0; k < 20; ++k) lines.push_back(textLine(102 + 2 * k, "TEXTZEILE", "Zeile " + std::to_string(k + 1)));
    for (int cancelPage = 1; cancelPage <= 2; ++cancelPage) {
        offer(lines);
        const auto before = records();
        cursorOn(102);
        if (cancelPage == 1) {
            page1().type("dimenstext1", "geändert").key(Esc);
        } else {
            // Page one is confirmed with a change before page two is cancelled, so the comparison
            // fails if the first OK already writes or deletes anything.
            page1().type("dimenstext1", "geändert").press("OK");
            script.dialog("Erfassung/Korrektur Langtext").press("Abbruch");
        }
        vortext2s();
        EXPECT_TRUE(script.done()) << cancelPage;
        EXPECT_EQ(records(), before) << "cancelled on page " << cancelPage;
        ws.closeAll();
    }
}

// Text 33 is the first half of row 17, numbered 102 + 16 × 2 = 134. Blanked, it must stay as an
// empty line inside the block, and rows 18 to 20 must keep their texts and numbers up to 140.
TEST_F(TextTest, ABlankText33DoesNotLoseTheLinesOfPageTwo) {
    std::vector<Line> lines = {line(100, "4711")};
    for (int k = 0; k < 20; ++k) lines.push_back(textLine(102 + 2 * k, "TEXTZEILE", "Zeile " + std::to_string(k + 1)));
    offer(lines);
    cursorOn(102);
    page1().type("dimenstext33", "").press("OK");
    script.dialog("Erfassung/Korrektur Langtext").press("OK");
    vortext2s();
    EXPECT_TRUE(script.done());
    const auto s = shown();
    ASSERT_EQ(s.size(), 22u);  // the position, 20 lines and the closing empty line
    EXPECT_EQ(s[17], (ShownText{134, "TEXTZEILE", "", ""}));
    EXPECT_EQ(s[20], (ShownText{140, "TEXTZEILE", "Zeile 20", ""}));
    EXPECT_EQ(s[21], (ShownText{142, "TEXTZEILE", "", ""}));
}

TEST_F(TextTest, NumbersPassingTheNextLineAreAskedFirst) {
    for (const char* answer : {"N", "J"}) {
        offer({line(100, "4711"), line(104, "4712")});
        const auto before = records();
        cursorOn(100);
        page1().type("dimenstext1", "eins").type("dimenstext3", "zwei").press("OK");
        script.dialog("Textzeilen").type("antwort", answer).press("OK");
        vortext2s();
        EXPECT_TRUE(script.done());
        if (std::string(answer) == "N") {
            EXPECT_EQ(records(), before);
        } else {
            EXPECT_EQ(shown(), (std::vector<ShownText>{{100, "4711", "", ""},
                                                   {102, "TEXTZEILE", "eins", ""},
                                                   {104, "4712", "", ""},
                                                   {104, "TEXTZEILE", "zwei", ""},
                                                   {106, "TEXTZEILE", "", ""}}));
        }
        ws.closeAll();
    }
}

// From the position 999996 the block would take 999998 and then 1000000, which has seven digits.
// The refusal has to come before the first write or deletion, hence the comparison of all records.
TEST_F(TextTest, ABlockBeyondSixDigitsIsRefused) {
    offer({line(999990, "4711"), line(999996, "4712")});
    const auto before = records();
    cursorOn(999996);
    page1().type("dimenstext1", "eins").type("dimenstext3", "zwei").press("OK");
    script.message("");
    vortext2s();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(records(), before);
}

TEST_F(TextTest, TextLineEditorProposesItsStartNumber) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        double cursor;
        std::vector<double> after;
        bool reachesNextLine = false;  // the proposal is the number of a line that stays
    };
    // A block followed by a line keeps its first number (102), and a position followed by a line
    // proposes its own number plus two. A text block reaching the end of the table moves up by
    // ten, 102 to 112 and 100 to 110, and an empty table starts at 110. A position standing alone
    // proposes its own number, 100.
    const std::vector<Case> cases = {
        {"text line before a position",
         {line(100, "4711"), textLine(102, "TEXTZEILE", "a"), textLine(104, "TEXTZEILE", "b"), line(200, "4712")},
         102,
         {100, 102, 104, 106, 200}},
        {"block to the end of the table", {line(100, "4711"), textLine(102, "TEXTZEILE", "a")}, 102, {100, 112, 114}},
        {"position between lines", {line(100, "4711"), line(200, "4712")}, 100, {100, 102, 200}},
        {"only line, a position", {line(100, "4711")}, 100, {100, 100}, true},
        {"only line, a text line", {textLine(100, "TEXTZEILE", "a")}, 100, {110, 112}},
        {"empty table", {}, 0, {110}},
    };
    for (const auto& c : cases) {
        offer(c.lines);
        cursorOn(c.cursor);
        // Nothing is typed, so the numbers found afterwards come from the proposal alone.
        script.dialog("Erfassung/Korrektur Textzeilen").press("OK");
        if (c.reachesNextLine) script.dialog("Textzeilen").type("antwort", "J").press("OK");
        vortext2t();
        EXPECT_TRUE(script.done()) << c.name;
        EXPECT_EQ(lineNumbers(), c.after) << c.name;
        ws.closeAll();
    }
}

// One expectation carries both OK presses, since a start number of 0 keeps the same dialog open
// for another entry. With 150 the text line and its closing empty line become 150 and 152, and the
// old 102 disappears.
TEST_F(TextTest, TextLineEditorRefusesStartZeroAndKeepsTheBlockOnCancel) {
    offer({line(100, "4711"), textLine(102, "TEXTZEILE", "a"), line(200, "4712")});
    const auto before = records();
    cursorOn(102);
    script.dialog("Erfassung/Korrektur Textzeilen").type("dimenstext1", "neu").key(Esc);
    vortext2t();
    EXPECT_EQ(records(), before);

    // The snapshot above moved the record pointer, so the cursor is set again.
    cursorOn(102);
    script.dialog("Erfassung/Korrektur Textzeilen")
        .type("actapos", "0")
        .press("OK")
        .type("actapos", "150")
        .press("OK");
    vortext2t();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(lineNumbers(), (std::vector<double>{100, 150, 152, 200}));
}

TEST_F(TextTest, ARefusedAppendOnASharedTableLosesNoLine) {
    const fs::path file = inst.folder("ANG") / "best1.dbf";
    testsupport::makeTableByName(file, SATZAUF(40),
                                 {textLine(100, "TEXTZEILE", "eins"), textLine(102, "TEXTZEILE", "zwei")},
                                 {{"best1.ntx", "APOS"}});
    dbf::WorkArea& t = ws.select(20);
    ASSERT_TRUE(t.open(file.string(), "BEST1", dbf::OpenMode::Shared));
    t.addIndex((inst.folder("ANG") / "best1.ntx").string());
    t.goTop();
    g<Network>().netz = true;
    g<Network>().abbart = "A";  // a refused lock goes back to the choice, as in the editors
    // Declared outside the check so that the other workstation's lock outlasts the dialog and is
    // still held while the editor tries to write.
    std::optional<OtherWorkstation> other;
    script.dialog("Erfassung/Korrektur Textzeilen")
        .type("dimenstext1", "geändert")
        .check([&](ui::Dialog&) { other.emplace(OtherWorkstation::locksTable(file.string())); })
        .press("OK");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(Enter);
    script.message("H9010");
    script.message("");
    vortext2t();
    // Without this the test could pass with no lock in the way, as the texts compared below are
    // simply the old ones.
    ASSERT_TRUE(other && other->held());
    other->release();
    EXPECT_TRUE(script.done());
    std::vector<std::string> texts;
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted()) texts.push_back(xb::rtrim(t.fieldGet("ARTTEXT1").text()));
    EXPECT_EQ(texts, (std::vector<std::string>{"eins", "zwei"}));
}

// The entry rewrites the current record in place. Number and TEIL come from the mask (310 and
// "2"), the key word becomes TEXTZEILE and GA "N", while the first text and the quantity 5 stay,
// as nobody typed over them. Esc drops even the typed second text.
TEST_F(TextTest, TextLineEntryConfirmedOrCancelled) {
    EditorRequests requests;
    Vormaske v(area::DOCUMENT, requests);
    v.aposdf = 300;
    v.teildf = "2";
    Line article = line(300, "KUPFERBASIS");
    article["ARTTEXT1"] = xb::Value("Kabel");
    article["MENGE"] = xb::Value(5.0, 2);
    offer({article});
    const auto before = records();
    cursorOn(300);
    script.dialog("Textzeile einlesen").type("ARTTEXT2", "zweite").key(Esc);
    vortext(v);
    EXPECT_EQ(records(), before);

    // No cursor call is needed here: the snapshot leaves the pointer on the document's only
    // record.
    v.aposdf = 310;
    script.dialog("Textzeile einlesen").type("ARTTEXT2", "zweite").press("OK");
    vortext(v);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(shown(), (std::vector<ShownText>{{310, "TEXTZEILE", "Kabel", "zweite"}}));
    EXPECT_EQ(field(area::DOCUMENT, "GA"), "N");
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "TEIL")), "2");
    EXPECT_EQ(doc().fieldGet("MENGE").number(), 5);
}

}  // namespace
}  // namespace veq::test
