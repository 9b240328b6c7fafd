#include <gtest/gtest.h>

#include <optional>

#include "lookup/altsuchdb.h"
#include "lookup/apossuch.h"
#include "lookup/suchdb.h"
#include "common/utility_support.h"
#include "picker_fixture.h"
#include "state/messages.h"
#include "state/pickers.h"
#include "support/tables.h"
#include "ui/keys.h"

namespace veq {
namespace {

using LineOutcome = LineChoice::Outcome;
constexpr const char* kLineTitle = "Auswahl der Zeilennummer";

class LinePickers : public test::PickerTest {
protected:
    PickerState& p = g<PickerState>();

    // The document in area 8, lines stored in the order given, indexed on APOS.
    dbf::WorkArea& open(const std::vector<int>& lines, int area = 8) {
        document(1, lines);
        dbf::WorkArea& a = ws.select(area);
        a.open((ang / "A1.dbf").string(), "A1");
        a.createIndex((ang / "A1.ntx").string(), "APOS");
        a.goTop();
        return a;
    }
    double line(int area = 8) { return number(area, "APOS"); }
    // The window expected next: the line under the cursor when it opened goes to `at`
    // (-1 at the end of the table); then the user moves `down` rows and ends with `key`.
    ui::headless::DialogExpectation& window(std::optional<double>& at, int down, int key, int area = 8) {
        auto& e = script.dialog(kLineTitle).check([this, &at, area](ui::Dialog&) {
            at = ws.area(area).eof() ? -1 : line(area);
        });
        for (int i = 0; i < down; ++i) e.key(ui::key::Down);
        return e.key(key);
    }
};

TEST_F(LinePickers, TheLineBrowseOpensOnTheLineAskedForOrTheNext) {
    open({300, 100, 200});
    struct Case {
        double asked;
        double opensOn;  // -1: the end of the table
        double aposver3;
    };
    const Case cases[] = {{250, 300, 0}, {900, -1, 0}, {0, 100, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        p.aposver3 = 0;
        std::optional<double> at;
        window(at, 0, ui::key::Enter);
        const LineChoice choice = suchdb(c.asked, 8);
        EXPECT_EQ(at, c.opensOn);
        EXPECT_EQ(p.aposver3, c.aposver3);
        EXPECT_EQ(choice.outcome, LineOutcome::Chosen);
        EXPECT_EQ(choice.line, c.opensOn < 0 ? 0 : c.opensOn);
        EXPECT_EQ(p.aposneu, choice.line + 10);
    }
    EXPECT_EQ(g<DialogState>().titelzeile, kLineTitle);
    EXPECT_EQ(g<Session>().browsetitel, "Anzeige der Zeilen");
    EXPECT_EQ(p.calias1, "A1");
    script.verify();
}

TEST_F(LinePickers, AnExistingLineIsTakenWithoutTheWindowUnlessForced) {
    open({300, 100, 200});
    LineChoice choice = suchdb(200, 8);
    EXPECT_EQ(choice.outcome, LineOutcome::Found);
    EXPECT_EQ(choice.line, 200);
    EXPECT_EQ(p.aposver3, 201);
    EXPECT_EQ(line(), 200);

    p.tsuche = true;
    std::optional<double> at;
    window(at, 1, ui::key::Enter);
    choice = suchdb(200, 8);
    EXPECT_EQ(at, 200);
    EXPECT_EQ(choice.line, 300);
    EXPECT_EQ(line(), 300);
    script.verify();
}

TEST_F(LinePickers, ACancelledBrowseTakesNothing) {
    open({300, 100, 200});
    ws.area(8).goBottom();
    g<DialogState>().wnr9 = "H4711";
    p.aposneu = 7;
    for (int how : {0, 1}) {
        auto& e = script.dialog(kLineTitle).key(ui::key::Down);
        if (how == 0) e.key(ui::key::Esc);
        else e.press("Abbruch");
        const LineChoice choice = suchdb(150, 8);
        EXPECT_EQ(choice.outcome, LineOutcome::Cancelled);
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_EQ(p.aposneu, 7);
        EXPECT_EQ(line(), 300);  // where it stood before
        EXPECT_EQ(ws.selected(), 8);
    }
    EXPECT_EQ(g<DialogState>().wnr, "H4711");
    script.verify();
}

TEST_F(LinePickers, ACancelledLineBrowseLeavesTheDocumentWhereItStood) {
    open({300, 100, 200});
    ws.area(8).goTo(3);  // line 200
    p.aposver1 = 7;
    script.dialog(kLineTitle).key(ui::key::Down).key(ui::key::Esc);
    apossuch(250, p.aposver1);
    EXPECT_EQ(p.aposver1, 7);
    EXPECT_EQ(line(), 200);
    script.verify();
}

TEST_F(LinePickers, AnEmptyDocumentOpensAnEmptyBrowse) {
    open({});
    script.dialog(kLineTitle).press("OK");
    const LineChoice choice = suchdb(0, 8);
    EXPECT_EQ(choice.line, 0);
    EXPECT_EQ(p.aposneu, 10);
    EXPECT_EQ(p.aposver3, 1);
    // The move dialog's first field does nothing there.
    p.aposver1 = 5;
    apossuch(5, p.aposver1);
    EXPECT_EQ(p.aposver1, 5);
    EXPECT_EQ(p.temp, 0);
    script.verify();
}

TEST_F(LinePickers, TheFirstLineToMove) {
    open({100, 200, 300});
    // An existing number, and 100 when it is missing, are taken as typed.
    p.aposver1 = 300;
    apossuch(300, p.aposver1);
    EXPECT_EQ(p.aposver2, 301);
    EXPECT_EQ(p.temp, 300);

    // A missing number: the browse; the line chosen fills the field.
    std::optional<double> at;
    window(at, 0, ui::key::Enter);
    p.aposver1 = 250;
    apossuch(250, p.aposver1);
    EXPECT_EQ(at, 300);
    EXPECT_EQ(p.aposver1, 300);
    EXPECT_EQ(p.aposver2, 301);
    EXPECT_EQ(p.temp, 300);

    // Above the last line number: the browse, then the refusal; nothing changes.
    script.dialog(kLineTitle).key(ui::key::End).key(ui::key::Enter);
    script.message("H9003");
    p.aposver1 = 999995;
    apossuch(999995, p.aposver1);
    EXPECT_EQ(p.aposver1, 999995);
    EXPECT_EQ(p.temp, 300);
    EXPECT_TRUE(g<DialogState>().esca);
    const auto shown = test::messages(script);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(xb::rtrim(shown[0].lines[0]), "Zeilennummer zu groß - keine Verarbeitung möglich");

    script.dialog(kLineTitle).key(ui::key::End).key(ui::key::Enter);
    g<DialogState>().esca = false;
    apossuch(999990, p.aposver1);
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(p.aposver1, 300);

    // Cancelled: the field and the stored line stay.
    script.dialog(kLineTitle).key(ui::key::Esc);
    p.aposver1 = 150;
    apossuch(150, p.aposver1);
    EXPECT_EQ(p.aposver1, 150);
    EXPECT_EQ(p.temp, 300);
    script.verify();
}

TEST_F(LinePickers, OneHundredMissingIsTakenAsTyped) {
    open({200, 300});
    p.aposver1 = 100;
    apossuch(100, p.aposver1);
    EXPECT_EQ(p.aposver1, 100);
    EXPECT_EQ(p.aposver2, 1);
    EXPECT_EQ(p.temp, 0);
    script.verify();
}

TEST_F(LinePickers, TheCopyRangeFromFirstToLastLine) {
    open({100, 200, 300});
    ws.select(8);
    // The first line: an existing one is taken, the next line proposed as the last.
    EXPECT_EQ(apossuch2(200, p.aposver1), 200);
    EXPECT_EQ(p.aposver1, 200);
    EXPECT_EQ(p.temp, 200);
    EXPECT_EQ(p.aposver2, 300);
    EXPECT_EQ(line(), 200);
    // The last line of the document proposes 0.
    EXPECT_EQ(apossuch2(300, p.aposver1), 300);
    EXPECT_EQ(p.aposver2, 0);
    // The last line always opens the browse at the stored line.
    p.temp = 100;
    std::optional<double> at;
    window(at, 1, ui::key::Enter);
    EXPECT_EQ(apossuch2a(p.aposver2), 200);
    EXPECT_EQ(at, 100);
    EXPECT_EQ(p.aposver2, 200);
    EXPECT_EQ(p.aposneu, 210);
    EXPECT_EQ(ws.selected(), 8);
    // Cancelled: nothing written.
    p.aposver2 = 42;
    script.dialog(kLineTitle).key(ui::key::Down).press("Abbruch");
    EXPECT_EQ(apossuch2a(p.aposver2), std::nullopt);
    EXPECT_EQ(p.aposver2, 42);
    EXPECT_EQ(p.aposneu, 210);
    script.dialog(kLineTitle).key(ui::key::Esc);
    EXPECT_EQ(apossuch2(0, p.aposver1), std::nullopt);
    EXPECT_EQ(p.aposver1, 300);
    EXPECT_EQ(p.temp, 100);
    script.verify();
}

TEST_F(LinePickers, TheFirstNewLineNumber) {
    struct Case {
        const char* what;
        std::vector<int> lines;
        double aposneu;
        int down;  // rows moved in the browse; -1: no browse expected
        double expected;
    };
    const Case cases[] = {
        {"a number is kept", {100, 200, 300}, 700, -1, 700},
        {"0 without line 502", {200, 300, 500, 600, 700}, 0, 0, 602},
        {"0 with line 502", {200, 500, 502, 600}, 0, -1, 504},
        {"0 and a choice above the limit", {200, 500, 999985}, 0, 0, 999995},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws.closeAll();
        open(c.lines);
        std::optional<double> at;
        if (c.down >= 0) window(at, c.down, ui::key::Enter);
        p.aposver2 = 500;
        p.aposneu = c.aposneu;
        g<DialogState>().esca = false;
        if (c.expected > 999990) script.message("H9003");
        apossuch3();
        EXPECT_EQ(p.aposneu, c.expected);
        EXPECT_EQ(g<DialogState>().esca, c.expected > 999990);
    }
    script.verify();
}

TEST_F(LinePickers, TheRangeOfAnotherJobsDocument) {
    dbf::WorkArea& source = open({100, 300, 500, 800}, 85);
    p.apos2df = p.apos3df = 0;
    // A line that exists: no window, nothing written.
    EXPECT_TRUE(altsuchdb(500, 1));
    EXPECT_EQ(p.apos2df, 0);
    EXPECT_EQ(line(85), 500);
    // 0 in the first field: the window from the first line.
    std::optional<double> at;
    window(at, 1, ui::key::Enter, 85);
    EXPECT_TRUE(altsuchdb(0, 1));
    EXPECT_EQ(at, 100);
    EXPECT_EQ(p.apos2df, 300);
    // The last field opens on the first line of the range.
    window(at, 2, ui::key::Enter, 85);
    EXPECT_TRUE(altsuchdb(0, 2));
    EXPECT_EQ(at, 300);
    EXPECT_EQ(p.apos3df, 800);
    // Cancelled after moving: nothing written, the source where it stood.
    source.goTop();
    window(at, 2, ui::key::Esc, 85);
    EXPECT_FALSE(altsuchdb(0, 2));
    EXPECT_EQ(p.apos3df, 800);
    EXPECT_EQ(line(85), 100);
    EXPECT_TRUE(g<DialogState>().esca);
    // The last field before the first: the window opens at the end.
    p.apos2df = 0;
    window(at, 0, ui::key::Enter, 85);
    EXPECT_TRUE(altsuchdb(0, 2));
    EXPECT_EQ(at, -1);
    EXPECT_EQ(p.apos3df, 0);
    script.verify();
}

}  // namespace
}  // namespace veq
