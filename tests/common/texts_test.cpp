// Texts shared by the document editor, the articles and the text blocks: the memo-line
// rule, the memo text editor, and the insertion values of dimension texts.
#include <gtest/gtest.h>

#include "common/dimeinf.h"
#include "common/edittext.h"
#include "common/memolines.h"
#include "state/dialogstate.h"
#include "state/runstate.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace {

using namespace veq;
using ui::headless::Script;

// memoLines() fills its lines with blanks up to the width. The expected lines are written without
// them, and the width is checked separately.
std::vector<std::string> trimmed(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(xb::rtrim(l));
    return out;
}

// A tab moves to the next multiple of the tab width: with stops of 5, "a" is followed by four
// blanks and "b" stands at column 5; with stops of 4 there are three blanks.
TEST(MemoLines, WrapsAtWordsCutsLongWordsAndKeepsHardLineEnds) {
    const std::string x50(50, 'x');
    const struct {
        const char* what;
        std::string text;
        int width, tab;
        std::vector<std::string> lines;
    } cases[] = {
        {"100 characters at 40",
         "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg hhhhhhhhh iiiiiiiii jjjjjjjjj",
         40, 5,
         {"aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd", "eeeeeeeee fffffffff ggggggggg hhhhhhhhh", "iiiiiiiii jjjjjjjjj"}},
        {"a word of 50 at 40", x50, 40, 5, {std::string(40, 'x'), std::string(10, 'x')}},
        {"a long word after a short one starts its own line", "ab " + x50, 40, 5,
         {"ab", std::string(40, 'x'), std::string(10, 'x')}},
        {"a line of exactly the width", std::string(40, 'y'), 40, 5, {std::string(40, 'y')}},
        {"tab stops of 5", "a\tb\tc", 40, 5, {"a    b    c"}},
        {"tab stops of 4", "a\tb", 40, 4, {"a   b"}},
        {"CR LF ends a line, an empty line stays", "eins\r\n\r\nzwei\r\n", 40, 5, {"eins", "", "zwei"}},
        {"a lone LF is no character", "abc \ndef", 40, 5, {"abc def"}},
        {"umlauts count as one character", "Größe Maß", 5, 5, {"Größe", "Maß"}},
        {"empty text", "", 40, 5, {}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> got = memoLines(c.text, c.width, c.tab);
        EXPECT_EQ(trimmed(got), c.lines) << c.what;
        // The width counts characters, not bytes: "Größe" fills a line of 5 although its UTF-8
        // form is longer.
        for (const std::string& l : got) EXPECT_EQ(xb::len(l), static_cast<std::size_t>(c.width)) << c.what;
    }
}

// The pairs stand on both sides of each step: 44 and 45, 47 and 48, 54 and 55, 64 and 65. A limit
// moved by one therefore fails.
TEST(EditText, TheFieldWidensWithTheLineLength) {
    const std::pair<int, int> cases[] = {{40, 9},  {44, 9},  {45, 10}, {47, 10}, {48, 11},
                                         {54, 11}, {55, 12}, {64, 12}, {65, 13}};
    for (auto [weite, nfenster] : cases) EXPECT_EQ(edittextn(weite), nfenster) << weite;
}

class EditTextDialog : public ::testing::Test {
protected:
    Script script;
    // The run state is global, so the switch for line breaks is put back for the tests that
    // follow.
    void TearDown() override { g<RunState>().chrex = "J"; }
    // Finds the memo field among the dialog's items and gives its present text. "?" stands for a
    // missing field and equals none of the expected texts, so its absence fails the test.
    static std::string field(ui::Dialog& d) {
        for (ui::Item& it : d.items())
            if (it.anchor && it.anchor->name() == "cMemo1") return it.anchor->get().text();
        return "?";
    }
};

// The text is joined only with chrex "N" and kind "T". Blanks before a line end shrink to one and
// the CR goes, while the LF stays: "abc", three blanks, CR LF and "def" become "abc \ndef". The
// last two cases change one of the two conditions and keep the CR LF.
TEST_F(EditTextDialog, ATextAreaBecomesRunningTextWhenLineBreaksAreOff) {
    const struct {
        const char* chrex;
        const char* tart;
        std::string in, shown;
    } cases[] = {
        {"N", "T", "abc   \r\ndef", "abc \ndef"},
        {"N", "T", "eins \f zwei", "eins zwei"},
        {"N", "T", "ende\r", "ende "},
        {"J", "T", "  abc\r\ndef  ", "abc\r\ndef"},
        {"N", "F", "abc\r\ndef", "abc\r\ndef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        g<RunState>().chrex = c.chrex;
        TextEdit m;
        m.cmemo = c.in;
        std::string shown;
        // The text is taken from the open dialog before OK is pressed, so what the user sees and
        // what is handed back are checked apart.
        script.dialog("").check([&](ui::Dialog& d) { shown = field(d); }).press("OK");
        EXPECT_TRUE(EditText(m, true, c.tart, 15));
        script.verify();
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(m.lOk);
        EXPECT_EQ(m.cmemo, c.shown);  // OK takes the joined text
    }
}

TEST_F(EditTextDialog, ACancelGivesTheTextBackAsItCameAndEachKindHasItsCaption) {
    TextEdit m;
    // Three blanks are shown as an empty field. The cancel has to return the three blanks, not the
    // trimmed text and not the typed one.
    m.cmemo = "   ";
    m.artschdf = "GARANTIE";
    m.arttext1df = "Gewährleistung";
    script.dialog("Inhalt des Textbausteins")
        .check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("Inhalt des Bausteins GARANTIE"), std::string::npos);
            EXPECT_EQ(field(d), "");
        })
        .type("arttext1df", "neu")
        .type("cMemo1", "anders")
        .press("Abbruch");
    EditText(m, true, "F", 15);
    script.verify();
    EXPECT_FALSE(m.lOk);
    EXPECT_EQ(m.cmemo, "   ");
    EXPECT_EQ(xb::rtrim(m.arttext1df), "neu");  // not put back
    EXPECT_EQ(g<DialogState>().wnr, "H0803    ");

    m.cmemo = "Text";
    // The same TextEdit is used again, now as kind "T": the caption changes, and OK takes over
    // both the typed position and the text.
    script.dialog("Inhalt des Textbereiches").type("aposdf", "150").type("cMemo1", "Neu").press("OK");
    EditText(m, true, "T", 15);
    script.verify();
    EXPECT_EQ(m.aposdf, 150);
    EXPECT_EQ(m.cmemo, "Neu");
}

// A dollar ends a value, so a leading one gives an empty first value and a trailing one adds
// nothing. In the fills, a run of four takes "1200" exactly, shrinks for "12", and with "120000"
// the two extra digits overwrite the blank and the first "m" behind the run.
TEST(Insertions, ValuesSplitAtDollarsAndFillTheRunsOfALongTextLine) {
    const struct {
        const char* line;
        std::vector<std::string> values;
    } splits[] = {{"12$345$6", {"12", "345", "6"}}, {"$12", {"", "12"}}, {"12$", {"12"}}};
    for (const auto& c : splits) {
        std::vector<std::string> v;
        splitInsertions(c.line, v);
        EXPECT_EQ(v, c.values) << c.line;
    }
    const struct {
        const char* value;
        const char* result;
    } fills[] = {{"1200", "Länge 1200 mm"}, {"12", "Länge 12 mm"}, {"120000", "Länge 120000m"}};
    for (const auto& c : fills) {
        // Counts the runs filled so far; it comes back as 1 after the one run in the line.
        int placeholder = 0;
        EXPECT_EQ(xb::rtrim(fillInsertions("Länge $$$$ mm", {c.value}, placeholder)), c.result) << c.value;
        EXPECT_EQ(placeholder, 1);
    }
    int placeholder = 0;
    // A line without a run comes back unchanged, its trailing blanks included.
    EXPECT_EQ(fillInsertions("ohne Platzhalter  ", {"x"}, placeholder), "ohne Platzhalter  ");
}

}  // namespace
