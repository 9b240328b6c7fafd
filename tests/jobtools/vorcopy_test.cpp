// The copy into a document through its dialogs: the proposals of a pass, the three
// reading modes and what a pass refuses.

#include "copy_fixture.h"
#include "dbf/filelock.h"
#include "os/syncs.h"
#include "support/killpoints.h"

namespace veq::test {
namespace {

using namespace ui::key;

// Runs vorcopy() against dialogs scripted beforehand and then reads back what the copy left in the
// target document. A test lays out the target lines and, where the copy gets that far, a source
// table, queues dialogs and messages in the order they will appear, calls vorcopy() and has
// script.verify() check the script. The letter given to modeDialog selects the reading: A takes
// the whole source, Z a range, M lines picked in a browse. The tests at the end copy 600 marked
// lines and look at the source as well, counting syncs and killing the copy at one write after
// another.
TEST_F(CopyTest, StartLineProposalFollowsTheLastLineAndTheStepStaysWithinOneToHundred) {
    struct Case {
        std::vector<Line> lines;
        const char* proposed;
    };
    // The proposal is a full hundred above the last line, but not one too close to it: from 380
    // the 400 is 20 away and is taken, from 390 it is 10 away and 500 comes instead. An empty
    // document starts at 100, and behind 999990 the proposal stops at 999999.
    const Case cases[] = {
        {{}, "100"},
        {{line(380, "A")}, "400"},
        {{line(390, "A")}, "500"},
        {{line(999990, "A")}, "999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        target(c.lines);
        script.dialog("H1080").type("nummerdf", "1234").press("OK");
        auto& d = script.dialog("H1081");
        d.check([&](ui::Dialog& dlg) { EXPECT_EQ(xb::alltrim(ui::headless::findItem(dlg, "aposneu")->buffer), c.proposed); });
        // A refused step shows as the focus staying on stepdf, an accepted one as the move to
        // lwziel; 0 against 1 and 101 against 100 pin both ends of the range.
        d.type("stepdf", "0").key(Enter).expectFocus("stepdf");
        d.type("stepdf", "101").key(Enter).expectFocus("stepdf");
        d.type("stepdf", "1").key(Enter).expectFocus("lwziel");
        d.type("stepdf", "100").key(Enter).expectFocus("lwziel");
        d.press("Abbruch");
        vorcopy();
        script.verify();
        // After the cancel no document is left open, and the session stands at 555, not at the
        // 1234 typed in H1080.
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_FALSE(ws.area(area::DOCUMENT).used());
        EXPECT_EQ(g<Session>().nummerdf, 555);
    }
}

TEST_F(CopyTest, StartLineZeroIsChosenInTheTargetsLineBrowse) {
    target({line(100, "A"), line(250, "B"), line(300, "C")});
    script.dialog("H1080").type("nummerdf", "1234").press("OK");
    auto& d = script.dialog("H1081");
    d.type("aposneu", "0").key(Enter);
    script.dialog("Auswahl der Zeilennummer").chooseRow("oBrowse", 2).press("OK");
    d.check([](ui::Dialog& dlg) { EXPECT_EQ(xb::alltrim(ui::headless::findItem(dlg, "aposneu")->buffer), "252"); });
    d.press("Abbruch");
    vorcopy();
    script.verify();
}

TEST_F(CopyTest, AllLinesAreRenumberedTitlesIncludedAndTheSurchargeFollowsItsLine) {
    target({line(1000, "ALT")});
    const fs::path file = source("V", 1234,
                                 {line(10, "TITELANFANG"), line(20, "DOSE"), line(30, "TITELENDE"),
                                  surchargeLine(40, 20, 20), line(0, "NULL")});
    const std::string before = bytes(file);
    // In mode A the first copied line gets the start line plus the step, 1100 + 100 = 1200, and
    // the line numbered 0 uses up no number.
    upToSource("1100", "100", "V", "1234");
    modeDialog("A").press("OK");
    finish();
    vorcopy();
    script.verify();
    EXPECT_EQ(targetRows(), (std::vector<Row>{{1000, "ALT"}, {1200, "TITELANFANG"}, {1300, "DOSE"},
                                               {1400, "TITELENDE"}, {1500, "ZULAGE"}}));
    EXPECT_EQ(targetField(1500, "BPREIS").number(), 1300);
    EXPECT_EQ(targetField(1500, "LOHN").number(), 1300);
    EXPECT_EQ(bytes(file), before);
    EXPECT_EQ(g<Session>().nummerdf, 555);
    EXPECT_TRUE(g<DocumentContext>().num);
    EXPECT_EQ(g<DocumentContext>().numdf, 1234);
}

// The range 5 to 10 begins at a line the source does not have, so there is no new number to
// translate the 5 into. The surcharge is dropped with a message, and DOSE still arrives at 100 +
// 100 = 200.
TEST_F(CopyTest, ASurchargeWhoseLinesStayBehindIsLeftOutAndNamed) {
    target({});
    source("V", 1234, {line(10, "DOSE"), surchargeLine(20, 5, 10)});
    upToSource("100", "100", "V", "1234");
    modeDialog("A").press("OK");
    auto& m = script.message("H1090");
    finish();
    vorcopy();
    script.verify();
    EXPECT_NE(said(m).find("Zulage aus Zeile 20 (Zeilen 5 bis 10)"), std::string::npos) << said(m);
    EXPECT_EQ(targetRows(), (std::vector<Row>{{200, "DOSE"}}));
}

// In mode Z the first line takes the start line itself: 20, 30 and 40 become 500, 600 and 700,
// where mode A would begin at 600. With "J" they keep their numbers, and a single clash refuses
// the whole range, so 20 and 40 do not arrive either.
TEST_F(CopyTest, ARangeIsRenumberedFromTheStartLineOrKeepsItsNumbersUnlessTheTargetHasThem) {
    struct Case {
        std::vector<Line> targetLines;
        const char* keep;
        std::vector<double> numbers;  // of the target afterwards
    };
    const Case cases[] = {
        {{}, "N", {500, 600, 700}},
        {{}, "J", {20, 30, 40}},
        {{with(line(30, "DA"), {{"GA", xb::Value(" ")}})}, "J", {30}},  // refused: 30 is there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        target(c.targetLines);
        source("V", 1234, {line(10, "A"), line(20, "B"), line(30, "C"), line(40, "D"), line(50, "E")});
        upToSource("500", "100", "V", "1234");
        modeDialog("Z").press("OK");
        script.dialog("H1083").type("apos2df", "20").type("apos3df", "40").type("aposalt", c.keep).press("OK");
        script.dialog("H1084").type("mark", "N").key(Enter);
        // The message is queued just for the case with a target line, and before finish(), because
        // the script follows the order of appearance.
        ui::headless::MessageExpectation* refusal = c.targetLines.empty() ? nullptr : &script.message("H1084");
        finish();
        vorcopy();
        script.verify();
        if (refusal) {
            EXPECT_NE(said(*refusal).find("Die Zeile 30 gibt es im Dokument schon"), std::string::npos);
            EXPECT_EQ(targetField(30, "GA").text(), "N") << "a line without a kind becomes a normal line";
        }
        std::vector<double> numbers;
        for (const Row& r : targetRows()) numbers.push_back(r.apos);
        EXPECT_EQ(numbers, c.numbers);
    }
}

// A range copies no title lines: the lines of an alternative title arrive as
// alternatives (shown, not billed, as in the source), a group's member following its
// head; the lines outside it as they stand.
TEST_F(CopyTest, ARangeCopiesTheLinesOfAnAlternativeTitleAsAlternatives) {
    target({});
    // The kind of a title stands on its closing line: 60 carries "A", so the lines from 40 to 54
    // belong to an alternative title, while 20 and 70 lie in the outer title that ends at 80
    // without it.
    source("V", 1234,
           {line(10, "TITELANFANG"), line(20, "DOSE"), line(30, "TITELANFANG"), line(40, "LEUCHTE"),
            line(50, "MONTEUR", " ", "L"), line(52, "GRUPPENARTIKEL", " ", "G"), line(54, "KLEMME", " ", "J"),
            line(60, "TITELENDE", " ", "A"), line(70, "KABEL"), line(80, "TITELENDE")});
    upToSource("500", "100", "V", "1234");
    modeDialog("Z").press("OK");
    script.dialog("H1083").type("apos2df", "10").type("apos3df", "80").type("aposalt", "J").press("OK");
    script.dialog("H1084").type("mark", "N").key(Enter);
    finish();
    vorcopy();
    script.verify();
    EXPECT_EQ(targetRows(), (std::vector<Row>{{20, "DOSE"}, {40, "LEUCHTE"}, {50, "MONTEUR"}, {52, "GRUPPENARTIKEL"},
                                               {54, "KLEMME"}, {70, "KABEL"}}));
    const std::vector<std::pair<double, std::string>> kinds = {{20, "N"}, {40, "A"}, {50, "A"}, {52, "A"},
                                                               {54, "J"}, {70, "N"}};
    for (const auto& [apos, ga] : kinds) EXPECT_EQ(xb::rtrim(targetField(apos, "GA").text()), ga) << apos;
}

// Lines picked in the browse arrive as a range's do: one of an alternative title as an
// alternative, one outside it as it stands.
TEST_F(CopyTest, PickedLinesOfAnAlternativeTitleArriveAsAlternatives) {
    target({});
    source("V", 1234,
           {line(10, "TITELANFANG"), line(20, "DOSE"), line(30, "TITELANFANG"), line(40, "LEUCHTE"),
            line(60, "TITELENDE", " ", "A"), line(70, "KABEL"), line(80, "TITELENDE")});
    upToSource("500", "100", "V", "1234");
    modeDialog("M").press("OK");
    auto& browse = script.dialog("Auswahl der Zeilennummer");
    browse.key(Down).key(Down).key(Down).key('y').key(Down).key(Down).key('y').press("OK");
    finish();
    vorcopy();
    script.verify();
    EXPECT_EQ(targetRows(), (std::vector<Row>{{600, "LEUCHTE"}, {700, "KABEL"}}));
    EXPECT_EQ(xb::rtrim(targetField(600, "GA").text()), "A");
    EXPECT_EQ(xb::rtrim(targetField(700, "GA").text()), "N");
}

// A line numbered 0 is a record to be removed: a range that holds such lines leaves them
// out, also where the copied lines keep their numbers.
TEST_F(CopyTest, ARangeLeavesOutTheLinesNumberedZero) {
    struct Case {
        const char* keep;
        std::vector<Row> rows;  // of the target afterwards
    };
    const Case cases[] = {
        {"J", {{10, "A"}, {20, "B"}}},
        {"N", {{500, "A"}, {600, "B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        target({});
        source("V", 1234, {line(10, "A"), line(0, "NULL"), line(20, "B"), line(0, "NULL"), line(30, "C")});
        upToSource("500", "100", "V", "1234");
        modeDialog("Z").press("OK");
        // The range starts at 0 on purpose, so that the lines numbered 0 fall inside its limits
        // and must be left out for their number alone. With renumbering they leave no gap: 10 and
        // 20 become 500 and 600.
        script.dialog("H1083").type("apos2df", "0").type("apos3df", "20").type("aposalt", c.keep).press("OK");
        script.dialog("H1084").type("mark", "N").key(Enter);
        finish();
        vorcopy();
        script.verify();
        EXPECT_EQ(targetRows(), c.rows);
    }
}

TEST_F(CopyTest, MarkedLinesAreTakenInTheOrderPickedAndACancelTakesNone) {
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        target({});
        const fs::path file = source("V", 1234, {line(10, "A"), line(20, "B"), line(30, "C")});
        const std::string before = bytes(file);
        upToSource("500", "100", "V", "1234");
        modeDialog("M").press("OK");
        auto& browse = script.dialog("Auswahl der Zeilennummer");
        browse.key(Down).key(Down).key('y').key(Up).key(Up).key('y');
        browse.check([](ui::Dialog& dlg) {
            EXPECT_NE(dlg.dump().find("X"), std::string::npos) << dlg.dump();  // the lines taken show marked
        });
        // After a cancel no further dialog is due, so finish() is queued on the confirmed path
        // alone.
        if (confirm) {
            browse.press("OK");
            finish();
        } else {
            browse.press("Abbruch");
        }
        vorcopy();
        script.verify();
        const std::vector<Row> expected = confirm ? std::vector<Row>{{600, "C"}, {700, "A"}} : std::vector<Row>{};
        EXPECT_EQ(targetRows(), expected);
        EXPECT_EQ(bytes(file), before);
    }
}

// The marks of a range cleared in the source after the copy: one change of the source,
// not one per line, and a process killed while they are cleared leaves all of them or
// none.
class ClearedMarks : public CopyTest {
protected:
    static constexpr int kLines = 600;
    fs::path file;
    void SetUp() override {
        CopyTest::SetUp();
        prepare();
    }
    // Kept apart from SetUp() because the kill test needs a fresh target and a fully marked source
    // before each run.
    void prepare() {
        target({});
        std::vector<Line> lines;
        for (int i = 1; i <= kLines; ++i) lines.push_back(line(10.0 * i, "ART" + std::to_string(i), "X"));
        file = source("V", 1234, lines);
    }
    void copyAndClear() {
        // A script of its own for each call, since the copy is run many times within one test and
        // each run must meet the full sequence of dialogs.
        ui::headless::Script s;
        s.dialog("H1080").type("nummerdf", "1234").press("OK");
        s.dialog("H1081").type("aposneu", "100000").type("stepdf", "10").type("lwziel", "F").press("OK");
        s.dialog("H1090").type("art", "V").type("nummer2df", "1234").press("OK");
        s.dialog("H1090").type("antwort2", "Z").press("OK");
        s.dialog("H1083").type("apos2df", "10").type("apos3df", std::to_string(10 * kLines)).press("OK");
        s.message("H1084");  // "Bitte etwas Geduld"
        // "J" asks for the marks to be cleared, which the other range tests decline with "N".
        s.dialog("H1084").type("mark", "J").key(Enter);
        s.dialog("H1085").type("antwort", "N").key(Enter);
        s.dialog("Bearbeitung des gewünschten Auftrags").key(Esc);
        vorcopy();
        s.verify();
    }
    // The lines of the source still marked.
    int marked() {
        // The areas are closed first because the table is then opened exclusively, and the count
        // should come from the file rather than from an area the copy left open.
        ws.closeAll();
        dbf::WorkArea& a = ws.area(50);
        EXPECT_TRUE(a.open(file.string(), "Q", dbf::OpenMode::Exclusive));
        int n = 0;
        for (a.goTop(); !a.eof(); a.skip()) n += a.fieldGet("M").text() == "X";
        a.close();
        return n;
    }
};

TEST_F(ClearedMarks, TheyAreClearedWithinTheBoundOfABatch) {
    const std::uint64_t before = os::syncCount();
    copyAndClear();
    // Taken before marked() opens the table again, so that the difference covers the copy alone.
    const std::uint64_t syncs = os::syncCount() - before;
    // For 600 lines the bound is 10 + 600 / 500 = 11 syncs; one sync per cleared mark would
    // already make 600.
    EXPECT_LE(syncs, 10u + kLines / 500) << "syncs of " << kLines << " lines copied and their marks cleared";
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(targetRows().size(), std::size_t(kLines));
}

// A first complete run counts the writes, then the copy is repeated and killed at write 1, 2 and
// so on up to the last, so each point of interruption is tried.
TEST_F(ClearedMarks, AKillWhileTheyAreClearedLeavesAllOrNone) {
    const int all = testsupport::writesOf([&] { copyAndClear(); });
    // With a count of zero the loop below would not run at all and the test would pass without
    // having checked anything.
    ASSERT_GT(all, 0);
    for (int killedAt = 1; killedAt <= all; ++killedAt) {
        prepare();
        EXPECT_TRUE(testsupport::endedAtWrite(killedAt, [&] { copyAndClear(); }))
            << "the copy ended before write " << killedAt;
        const int left = marked();
        // A count in between, say 300, would mean that the marks were cleared in more than one
        // change.
        EXPECT_TRUE(left == 0 || left == kLines) << "killed at write " << killedAt << ": " << left << " marks left";
    }
}

}  // namespace
}  // namespace veq::test
