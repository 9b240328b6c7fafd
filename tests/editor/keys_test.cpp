// The editor's letter commands on documents made by code: what each writes, the marks
// as transitions, the new-line loop, the search, the copper note, the wages, and the
// hot keys each leaves behind.

#include "dbf/filelock.h"
#include "editor/editoractions.h"
#include "editor/keyactions.h"
#include "editor/keys.h"
#include "editor/myhandlerv.h"
#include "editor_fixture.h"
#include "os/syncs.h"
#include "state/wertmaske.h"
#include "support/killpoints.h"
#include "support/titleshapes.h"
#include "xb/text.h"

namespace veq::test {
namespace {

using namespace ui::key;

class KeysTest : public EditorTest {
protected:
    EditorRequests requests;
    Vormaske v{area::DOCUMENT, requests};
    std::unique_ptr<EditorScope> scope;

    void SetUp() override {
        EditorTest::SetUp();
        registerEditorActions(actionTable());
        g<FirmSettings>().markzeichen = "#";
    }
    void TearDown() override {
        scope.reset();
        clearKeyAction(fn(9));
        clearKeyAction(fn(10));
        EditorTest::TearDown();
    }
    void open(const std::vector<Line>& lines, dbf::Structure s = SATZAUF(40)) {
        offer(lines, std::move(s));
        scope = std::make_unique<EditorScope>(v);
        ws.select(area::DOCUMENT);
    }
    void at(double apos) {
        doc().setOrder(1);
        ASSERT_TRUE(doc().seek(xb::Value(apos, 0))) << apos;
    }
    void run(const char* command) { ASSERT_TRUE(callAction(command)) << command; }

    struct Row {
        double apos;
        std::string artsch, m, teil;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows() {
        std::vector<Row> out;
        const auto here = doc().recno();
        doc().setOrder(1);
        for (doc().goTop(); !doc().eof(); doc().skip())
            out.push_back({doc().fieldGet("APOS").number(), xb::rtrim(field(area::DOCUMENT, "ARTSCH")),
                           xb::rtrim(field(area::DOCUMENT, "M")), xb::rtrim(field(area::DOCUMENT, "TEIL"))});
        doc().goTo(static_cast<std::uint32_t>(here));
        return out;
    }
    double currentApos() { return doc().eof() ? -1 : doc().fieldGet("APOS").number(); }
    std::string current(const char* f) { return xb::rtrim(field(area::DOCUMENT, f)); }
};

Line titledLine(double apos, const std::string& artsch, const std::string& teil = "7") {
    Line l = line(apos, artsch);
    l["TEIL"] = xb::Value(teil);
    return l;
}

std::vector<Line> titleBlock() {
    return {titledLine(100, "TITELANFANG"), titledLine(110, "A"), titledLine(120, "B"), titledLine(130, "C"),
            titledLine(140, "TITELENDE"), line(200, "D")};
}

TEST_F(KeysTest, LettersBindInEitherCaseAndNeverFromFunctionOrAltKeys) {
    struct Case {
        int code;
        const char* command;
    };
    const std::vector<Case> cases = {
        {'n', "keyN"}, {'N', "keyN"}, {'b', "keyB"}, {'g', "keyG"}, {'c', "keyC"}, {'x', "keyX"}, {'*', "keyStern"}, {'l', "keyL"},
        {'h', nullptr}, {alt('L'), nullptr}, {alt('m'), nullptr}, {alt('O'), nullptr}, {alt('Z'), nullptr},
        {fn(1), nullptr}, {fn(5), nullptr}, {fn(9), nullptr}, {shift(fn(5)), nullptr},
    };
    for (const Case& c : cases) {
        const char* got = letterCommand(c.code);
        if (c.command)
            EXPECT_STREQ(got, c.command) << c.code;
        else
            EXPECT_EQ(got, nullptr) << c.code;
        if (c.command) { EXPECT_TRUE(available(c.command)) << c.command; }
    }
}

TEST_F(KeysTest, DeletionMarkOfAnOrdinaryLineTogglesOnTheLineUnderTheCursor) {
    // Two lines share the number 200: L acts on the one under the cursor.
    open({line(100, "A"), line(200, "B"), line(200, "C"), line(300, "D")});
    doc().goTo(3);
    run("keyL");
    EXPECT_EQ(current("ARTSCH"), "C");
    EXPECT_EQ(current("M"), "*");
    doc().goTo(2);
    EXPECT_EQ(current("M"), "");
    doc().goTo(3);
    run("keyL");
    EXPECT_EQ(current("M"), "");
    EXPECT_EQ(current("ARTSCH"), "C");
}

TEST_F(KeysTest, MarkedHeadDissolvesItsTitleAndTheEndFollowsBothWays) {
    open(titleBlock());
    at(100);
    run("keyL");
    EXPECT_EQ(currentApos(), 100);
    EXPECT_EQ(rows(), (std::vector<Row>{{100, "TITELANFANG", "*", ""}, {110, "A", "", ""}, {120, "B", "", ""},
                                        {130, "C", "", ""}, {140, "TITELENDE", "*", ""}, {200, "D", "", "1"}}));
    run("keyL");  // unmarked again: the end is unmarked with it
    EXPECT_EQ(rows()[0].m, "");
    EXPECT_EQ(rows()[4].m, "");
    run("keyL");
    run("keyStern");
    EXPECT_EQ(rows(), (std::vector<Row>{{110, "A", "", ""}, {120, "B", "", ""}, {130, "C", "", ""},
                                        {200, "D", "", "1"}}));
    // The cursor goes to the last line the title passed on.
    EXPECT_EQ(currentApos(), 130);
    EXPECT_TRUE(v.satzneu);
}

TEST_F(KeysTest, HeadWithoutEndIsRefusedByLAndW) {
    open({titledLine(100, "TITELANFANG"), titledLine(110, "A"), line(200, "B")});
    const auto before = rows();
    for (const char* command : {"keyL", "keyW"}) {
        at(100);
        script.message("");
        run(command);
        EXPECT_EQ(rows(), before) << command;
    }
    EXPECT_TRUE(script.done());
}

// The end of the next title after a head without its own end is not this head's: L and
// W refuse and leave the next title as it is.
TEST_F(KeysTest, TheNextTitlesEndIsNotTheHeadsOwn) {
    open({titledLine(100, "TITELANFANG"), titledLine(110, "A"), titledLine(150, "TITELANFANG", "8"),
          titledLine(160, "B", "8"), titledLine(170, "TITELENDE", "8"), line(200, "C")});
    const auto before = rows();
    for (const char* command : {"keyL", "keyW"}) {
        at(100);
        auto& refused = script.message("");
        run(command);
        EXPECT_EQ(rows(), before) << command;
        EXPECT_EQ(refused.lines().back(), "Titelende nicht vorhanden") << command;
    }
    EXPECT_TRUE(script.done());
}

// L and W on a title's head reach its own end line, its sub-titles passed; a title left
// open is refused, at every nesting.
TEST_F(KeysTest, LAndWReachTheTitlesOwnEndAtEveryNesting) {
    for (const test::TitleShape& shape : test::titleShapes()) {
        SCOPED_TRACE(shape.name);
        std::vector<Line> lines;
        for (const test::ShapeLine& l : shape.lines) {
            Line d = titledLine(l.apos, l.artsch, l.teil);
            d["GA"] = xb::Value(l.ga);
            lines.push_back(d);
        }
        scope.reset();
        if (doc().used()) doc().close();
        open(lines);
        const double head = shape.lines[shape.head].apos;
        if (!shape.headEnd) {
            const auto before = rows();
            for (const char* command : {"keyL", "keyW"}) {
                at(head);
                auto& refused = script.message("");
                run(command);
                EXPECT_EQ(rows(), before) << command;
                EXPECT_EQ(refused.lines().back(), "Titelende nicht vorhanden") << command;
            }
            continue;
        }
        const double end = shape.lines[*shape.headEnd].apos;
        at(head);
        run("keyL");
        std::vector<double> marked;
        for (const Row& r : rows())
            if (r.m == "*") marked.push_back(r.apos);
        EXPECT_EQ(marked, (std::vector<double>{head, end})) << "the head and its own end";
        // Dissolved, its own lines lose the number; a sub-title keeps its own.
        auto numbers = [&](const std::string& own) {
            std::vector<std::string> teil;
            for (std::size_t i = 0; i < shape.lines.size(); ++i)
                teil.push_back(i == shape.head || i == *shape.headEnd || test::ownLineOfHead(shape, i)
                                   ? own
                                   : shape.lines[i].teil);
            return teil;
        };
        auto written = [&] {
            std::vector<std::string> teil;
            for (const Row& r : rows()) teil.push_back(r.teil);
            return teil;
        };
        EXPECT_EQ(written(), numbers(""));
        run("keyL");
        at(head);
        script.dialog("").type("teildf", "12").key(Enter);
        run("keyW");
        EXPECT_EQ(written(), numbers("12")) << "numbered to its own end, a sub-title's number kept";
        EXPECT_EQ(currentApos(), end);
    }
    EXPECT_TRUE(script.done());
}

TEST_F(KeysTest, RestoreNumbersTheWholeTitleAndEscapeChangesNothing) {
    std::vector<Line> lines = titleBlock();
    lines[0]["M"] = xb::Value("*");
    lines[2]["M"] = xb::Value("*");
    open(lines);
    at(100);
    const auto before = rows();
    script.dialog("").key(Esc);
    run("keyW");
    EXPECT_EQ(rows(), before);
    at(100);
    script.dialog("").type("teildf", "12").key(Enter);
    run("keyW");
    EXPECT_EQ(rows(), (std::vector<Row>{{100, "TITELANFANG", "", "12"}, {110, "A", "", "12"}, {120, "B", "", "12"},
                                        {130, "C", "", "12"}, {140, "TITELENDE", "", "12"}, {200, "D", "", "1"}}));
    EXPECT_EQ(currentApos(), 140);
}

TEST_F(KeysTest, MarkTransitionsOfLWAndY) {
    struct Case {
        const char* before;
        const char* command;
        const char* markzeichen;
        const char* after;
    };
    const std::vector<Case> cases = {
        {" ", "keyY", "#", "#"}, {"#", "keyY", "#", ""},  {"*", "keyY", "#", "#"}, {"#", "keyL", "#", "*"},
        {"*", "keyW", "#", ""},  {"#", "keyW", "#", ""},  {"*", "keyY", "", ""},   {" ", "keyY", "", ""},
    };
    for (const Case& c : cases) {
        g<FirmSettings>().markzeichen = c.markzeichen;
        open({line(100, "A", c.before)});
        run(c.command);
        EXPECT_EQ(current("M"), c.after) << c.before << " " << c.command << " '" << c.markzeichen << "'";
        scope.reset();
        doc().close();
    }
}

TEST_F(KeysTest, DocumentWithoutMarkFieldIsLeftAlone) {
    dbf::Structure s;
    for (const auto& f : SATZAUF(40))
        if (f.name != "M") s.push_back(f);
    open({{{"APOS", xb::Value(100.0, 0)}, {"ARTSCH", xb::Value("A")}}}, s);
    for (const char* command : {"keyL", "keyStern", "keyW"}) {
        script.message("H9020");
        run(command);
    }
    run("keyY");  // silent
    EXPECT_TRUE(script.done());
    EXPECT_EQ(lineNumbers(), (std::vector<double>{100}));
}

TEST_F(KeysTest, DeletingMarkedLinesPacksAndFindsTheNextNumber) {
    open({line(100, "A"), line(200, "B"), line(300, "C"), line(400, "D")});
    at(300);
    run("keyL");
    run("keyStern");
    EXPECT_EQ(lineNumbers(), (std::vector<double>{100, 200, 400}));
    EXPECT_EQ(currentApos(), 400);
    at(400);
    run("keyL");
    run("keyStern");
    EXPECT_EQ(currentApos(), 200);
    EXPECT_EQ(doc().recCount(), 2u);
}

// Marked lines deleted: one rewrite of the document, not a change per line, and a kill
// at any of its writes leaves every line or the unmarked ones only.
TEST_F(KeysTest, DeletingManyMarkedLinesIsOneChangeWithinTheBoundOfABatch) {
    constexpr int kLines = 600;
    std::vector<Line> lines;
    for (int i = 1; i <= 2 * kLines; ++i) lines.push_back(line(10.0 * i, "A" + std::to_string(i), i % 2 ? "*" : " "));
    open(lines);
    const std::uint64_t before = os::syncCount();
    run("keyStern");
    const std::uint64_t syncs = os::syncCount() - before;
    EXPECT_LE(syncs, 10u + kLines / 500) << "syncs of " << kLines << " lines deleted";
    EXPECT_EQ(doc().recCount(), std::uint32_t(kLines));

    const auto fresh = [&] {
        scope.reset();
        ws.closeAll();
        open(lines);
    };
    fresh();
    const int all = testsupport::writesOf([&] { run("keyStern"); });
    ASSERT_GT(all, 0);
    for (int killedAt = 1; killedAt <= all; ++killedAt) {
        fresh();
        EXPECT_TRUE(testsupport::endedAtWrite(killedAt, [&] { callAction("keyStern"); }))
            << "the lines were deleted before write " << killedAt;
        scope.reset();
        ws.closeAll();
        dbf::Workspace own;
        dbf::WorkArea& a = own.area(1);
        ASSERT_TRUE(a.open((inst.folder("ANG") / "A1234.dbf").string(), "A", dbf::OpenMode::Exclusive));
        std::uint32_t left = 0;
        for (a.goTop(); !a.eof(); a.skip()) left += !a.deleted();
        EXPECT_TRUE(left == 2 * kLines || left == kLines) << "killed at write " << killedAt << ": " << left << " lines";
    }
}

TEST_F(KeysTest, NewLinesLoopUntilTheQuestionSaysNo) {
    open({line(100, "A")});
    int entries = 0;
    registerAction("vorein", [&] {
        ++entries;
        dbf::WorkArea& d = dbf::workspace().area(area::DOCUMENT);
        d.appendBlank();
        d.fieldPut("APOS", xb::Value(100.0 + entries, 0));
        currentEditor()->actrecno = static_cast<std::uint32_t>(d.recno());
    });
    script.dialog("Eingabe neuer Datensatz").type("antwort", "j").key(Enter);
    script.dialog("Eingabe neuer Datensatz").type("antwort", "J").key(Enter);
    script.dialog("Eingabe neuer Datensatz").type("antwort", "N").key(Enter);
    run("keyN");
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(lineNumbers(), (std::vector<double>{100, 101, 102, 103}));
    EXPECT_EQ(currentApos(), 103);
    EXPECT_EQ(g<Wertmaske>().ga1df, "N");
}

TEST_F(KeysTest, NewLinesEndWithoutQuestionWhenTheEntryIsCancelledOrCorrects) {
    open({line(100, "A")});
    int entries = 0;
    registerAction("vorein", [&] {
        ++entries;
        // A cancelled entry answers no itself; a kept new article asks nothing.
        if (entries == 1) g<DocumentContext>().voreinkor = true;
        if (entries == 2) currentEditor()->antwort = "N";
    });
    run("keyN");
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(v.antwort, "N");
    EXPECT_TRUE(script.done());
}

TEST_F(KeysTest, SearchGoesToTheNumberOrTheNextAndEscapeStays) {
    open({line(100, "A"), line(200, "B"), line(300, "C")});
    struct Case {
        const char* typed;
        double expected;
    };
    for (const Case& c : std::vector<Case>{{"250", 300}, {"0", 100}, {"999", -1}, {"200", 200}}) {
        at(100);
        script.dialog("Suche Zeile").type("suchstring", c.typed).key(Enter);
        run("keyS");
        EXPECT_EQ(currentApos(), c.expected) << c.typed;
    }
    at(300);
    script.dialog("Suche Zeile").type("suchstring", "100").key(Esc);
    run("keyS");
    EXPECT_EQ(currentApos(), 300);
}

TEST_F(KeysTest, CopperNoteAskedFirstWrittenAfterTheCursorAndOpenedWhenPresent) {
    g<Session>().cupreis = 523.45;
    std::vector<Line> lines = {line(500, "X", " ", "G"), line(501, "Y"), line(600, "Z")};
    open(lines);
    at(500);
    script.dialog("Erfassung Kupferbasis").key(Esc);
    run("keyC");
    EXPECT_EQ(lineNumbers(), (std::vector<double>{500, 501, 600}));
    at(500);
    script.dialog("Erfassung Kupferbasis").press("OK");
    run("keyC");
    EXPECT_EQ(currentApos(), 502);
    EXPECT_EQ(current("ARTTEXT1"), "Preisbasis Kupfer: 523.45");
    EXPECT_EQ(current("GA"), "G");
    EXPECT_EQ(rows()[3], (Row{503, "TEXTZEILE", "", "1"}));
    // A second C anywhere opens the note's texts.
    at(600);
    script.dialog("Erfassung Kupferbasis").type("arttext2", "Stand Mai").press("OK");
    run("keyC");
    EXPECT_EQ(currentApos(), 502);
    EXPECT_EQ(current("ARTTEXT2"), "Stand Mai");
    EXPECT_EQ(lineNumbers().size(), 5u);
}

TEST_F(KeysTest, NumbersAlreadyTakenAreAskedForBeforeWriting) {
    g<Session>().cupreis = 1;
    open({line(500, "X"), line(502, "Y"), line(503, "Z")});
    at(500);
    script.dialog("Erfassung Kupferbasis").press("OK");
    script.dialog("Erfassung Kupferbasis").type("antwort", "N").press("OK");
    run("keyC");
    script.dialog("Seitenumbruch").type("antwort", "J").press("OK");
    at(500);
    run("keyU");
    EXPECT_EQ(lineNumbers(), (std::vector<double>{500, 502, 502, 503}));
    EXPECT_TRUE(script.done());
}

TEST_F(KeysTest, PageBreakInAnEmptyDocument) {
    open({});
    run("keyU");
    EXPECT_EQ(rows(), (std::vector<Row>{{2, "SEITENUMBRUCH", "", ""}}));
    EXPECT_EQ(current("GA"), "N");
}

TEST_F(KeysTest, NewMinutePriceRecomputesWagesButNotMarkerLines) {
    auto wage = [](double apos, const std::string& artsch, double min, double lohn) {
        Line l = line(apos, artsch);
        l["MIN"] = xb::Value(min, 3);
        l["LOHN"] = xb::Value(lohn, 2);
        return l;
    };
    open({wage(100, "KABEL", 12.5, 1), wage(110, "TEXTZEILE", 0, 3), wage(120, "ZULAGE", 4, 130),
          wage(130, "RESTZAHLUNG", 2, 19), wage(140, "MONTEURSTUNDEN", 0, 55), wage(150, "DOSE", 3, 0)});
    script.dialog("Anpassung Minutenfaktor").key(Esc);
    run("keyX");
    script.dialog("Anpassung Minutenfaktor").type("aufmin", "0.85").press("OK");
    run("keyX");
    std::vector<double> wages;
    for (doc().goTop(); !doc().eof(); doc().skip()) wages.push_back(doc().fieldGet("LOHN").number());
    EXPECT_EQ(wages, (std::vector<double>{10.63, 0, 130, 19, 55, 2.55}));
}

TEST_F(KeysTest, CommandsPutBackTheHotKeysTheyFound) {
    open({line(100, "A")});
    int f10 = 0, f9 = 0;
    setKeyAction(fn(10), [&] { ++f10; });
    setKeyAction(fn(9), [&] { ++f9; });
    bool clearedDuring = false;
    for (const char* dialog : {"projekt", "anzahl", "zulage", "nachlass", "vorein"})
        registerAction(dialog, [&] { clearedDuring = !keyAction(fn(10)); });
    for (const char* command : {"keyP", "keyR", "keyZ", "keyO", "keyA"}) {
        clearedDuring = false;
        run(command);
        EXPECT_TRUE(clearedDuring) << command;
        EXPECT_TRUE(runKeyAction(fn(10))) << command;
        EXPECT_TRUE(runKeyAction(fn(9))) << command;
    }
    EXPECT_EQ(f10, 5);
    EXPECT_EQ(f9, 5);
}

TEST_F(KeysTest, MissingCalleesSignalAndChangeNothing) {
    open({line(100, "TEXTZEILE"), line(200, "B")});
    // As when the text editor and the delivery note are not there.
    for (const char* callee : {"vortext2", "vorflosk", "vorflos2"}) actionTable().erase(callee);
    const auto before = rows();
    for (const char* command : {"keyD", "keyT", "keyF", "keyO"}) {
        const auto tones = script.tones().size();
        run(command);
        EXPECT_GT(script.tones().size(), tones) << command;
    }
    EXPECT_EQ(rows(), before);
}

TEST_F(KeysTest, TextCommandsEditAtTheirOwnLineAndReturnToTheFirstLineWritten) {
    open({line(100, "TEXTZEILE"), line(102, "TEXTZEILE"), line(200, "DIMTEXT"), line(300, "B")});
    std::vector<std::pair<std::string, double>> seen;
    registerAction("vortext2", [&] {
        Vormaske& e = *currentEditor();
        seen.push_back({e.textkenn, e.aposdf});
        // The text editor replaces the old lines by new ones.
        dbf::WorkArea& d = dbf::workspace().area(area::DOCUMENT);
        if (e.textkenn == "T") {
            d.goTo(1);
            d.deleteRecord();
            d.appendBlank();
            d.fieldPut("APOS", xb::Value(100.0, 0));
            d.fieldPut("ARTSCH", xb::Value("TEXTZEILE"));
        }
    });
    at(100);
    run("keyT");
    EXPECT_EQ(currentApos(), 100);
    EXPECT_EQ(current("ARTSCH"), "TEXTZEILE");
    at(100);
    run("keyD");  // on a text line: after it
    at(200);
    run("keyD");
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, double>>{{"T", 100}, {"D", 102}, {"D", 200}}));
}

}  // namespace
}  // namespace veq::test
