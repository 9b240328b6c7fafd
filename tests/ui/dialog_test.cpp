// A dialog as it runs: focus and rules, ending, record fields put back on cancel,
// the type-ahead queue and the last key, refresh, popups and kept windows.
#include <gtest/gtest.h>

#include "tablefile.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace {

using ui::GetList;
using ui::headless::Script;

// The type-ahead queue and the last key outlive a single dialog, so each test starts with both
// cleared. The script member is the front end for as long as the test object lives.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::clearTypeAhead();
        ui::setLastKey(0);
    }
    // Keys that a test queued but no dialog consumed would otherwise be typed into the first
    // dialog of a later test.
    void TearDown() override { ui::clearTypeAhead(); }
    // The default help id is the one the tests hand to s.dialog(), which is how the script
    // recognises the dialog. A nested or second window needs an id of its own.
    ui::ReadOptions options(std::string helpId = "H1000") {
        ui::ReadOptions o;
        o.helpId = std::move(helpId);
        return o;
    }
    // The two buttons cover both outcomes of a read: OK makes it return true, Abbruch false. They
    // are added after the fields, so Enter on the last field of such a dialog is not yet on the
    // last item.
    void okCancel(GetList& gl) {
        gl.button(20, 0, "OK", ui::ends(ui::Confirmed));
        gl.button(20, 19, "Abbruch", ui::ends(ui::Cancelled));
    }
    Script s;
};

// The rule runs three times: on the first Tab, on the OK pressed while BAD still stands, and on
// the Tab after GUT. The final OK leaves Name, which has no rule, and does not ask the rule of the
// field before it again.
TEST_F(DialogTest, ValidRuleRefusingAValueKeepsTheFocus) {
    std::string code = "   ";
    std::string name = "     ";
    int checks = 0;
    GetList gl;
    gl.text(2, 5, "Kennung");
    // The rule looks at the variable and not at the field's buffer, so the typed value has to be
    // written before the rule is asked. A refused value therefore stands in the variable until it
    // is corrected.
    gl.get(2 - 0.15, 20, UI_ANCHOR(code)).withValid([&] {
        ++checks;
        return code != "BAD";
    });
    gl.text(3, 5, "Name");
    gl.get(3 - 0.15, 20, UI_ANCHOR(name));
    okCancel(gl);
    s.dialog("H1000")
        .type("Kennung", "BAD")
        .key(ui::key::Tab)
        .expectFocus("code")
        .press("OK")     // the rule refuses again: the dialog stays open
        .expectFocus("code")
        .type("code", "GUT")
        .key(ui::key::Tab)
        .expectFocus("Name")
        .type("name", "Maier")
        .press("OK");
    EXPECT_TRUE(ui::read(gl, "Eingabe", options()));
    EXPECT_EQ(code, "GUT");
    EXPECT_EQ(name, "Maier");
    EXPECT_EQ(checks, 3);
    // A read uses up its list, so a further read needs one built anew.
    EXPECT_TRUE(gl.empty());
    s.verify();
}

// The rule is asked at each move and not once at opening: Tab from a passes over b while open is
// false, and Up from c stops at b as soon as it is true.
TEST_F(DialogTest, WhenRuleSkipsTheField) {
    std::string a = " ", b = " ", c = " ";
    bool open = false;
    GetList gl;
    gl.get(1, 10, UI_ANCHOR(a));
    gl.get(2, 10, UI_ANCHOR(b)).withWhen([&] { return open; });
    gl.get(3, 10, UI_ANCHOR(c));
    ui::Dialog d(std::move(gl), "T", {});
    d.open();
    d.key(ui::key::Tab);
    EXPECT_EQ(d.focus()->anchor->name(), "c");
    open = true;
    d.key(ui::key::Up);
    EXPECT_EQ(d.focus()->anchor->name(), "b");
}

// The field left is taken before the next one's rule asks: "J" typed into the switch
// opens the field that depends on it, by Tab and by a jump alike.
TEST_F(DialogTest, WhenRuleSeesTheFieldJustLeft) {
    // The "!" picture turns the typed j into the J that the rule compares with. Without it the
    // dependent field would stay closed.
    std::string sw = "N", dep = " ", c = " ";
    GetList gl;
    gl.get(1, 10, UI_ANCHOR(sw), "!");
    gl.get(2, 10, UI_ANCHOR(dep)).withWhen([&] { return sw == "J"; });
    gl.get(3, 10, UI_ANCHOR(c));
    ui::Dialog d(std::move(gl), "T", {});
    d.open();
    d.key('j');
    d.key(ui::key::Tab);
    EXPECT_EQ(d.focus()->anchor->name(), "dep");
    d.key(ui::key::Up);
    d.key('n');
    ASSERT_NE(d.item("GET_2"), nullptr);
    // The jump first leaves the switch, which writes N, and only then asks the rule of the target.
    // Asked in the other order, the rule would still see J and let the focus in.
    EXPECT_FALSE(d.setFocus(*d.item("GET_2"))) << "closed again by the switch just typed";
    EXPECT_EQ(sw, "N");
}

// There are no buttons here, so b is the last item and Enter on it confirms.
TEST_F(DialogTest, EnterMovesOnAndConfirmsOnTheLastItem) {
    std::string a = " ", b = " ";
    GetList gl;
    gl.get(1, 10, UI_ANCHOR(a));
    gl.get(2, 10, UI_ANCHOR(b));
    ui::Dialog d(std::move(gl), "T", {});
    d.open();
    d.key('x');
    // Filling a one-character field does not move on by itself. If it did, this Enter would
    // already fall on b and end the dialog.
    d.key(ui::key::Enter);
    EXPECT_FALSE(d.ended());
    d.key('y');
    d.key(ui::key::Enter);
    EXPECT_TRUE(d.confirmed());
    EXPECT_EQ(a + b, "xy");
}

TEST_F(DialogTest, EscCancelsAndIsTheLastKey) {
    std::string a = "alt";
    GetList gl;
    gl.get(1, 10, UI_ANCHOR(a));
    s.dialog("H1000").keys("a", "neu").key(ui::key::Esc);
    EXPECT_FALSE(ui::read(gl, "T", options()));
    EXPECT_EQ(ui::lastKey(), ui::key::Esc);
    EXPECT_EQ(a, "alt");  // never left, so never written
    // The end code tells a cancelled dialog from one that is merely still open, which has the code
    // 0.
    EXPECT_EQ(s.record().back().endCode, ui::Cancelled);
}

TEST_F(DialogTest, TheProgramsKeyHookTakesItsKeysBeforeTheDialog) {
    std::string a = "alt";
    std::vector<int> taken;
    // Returning true takes the key away from the dialog; false passes it on, which is how Esc
    // still ends this one.
    ui::setKeyHook([&](int code) {
        if (code != ui::key::F1) return false;
        taken.push_back(code);
        return true;
    });
    int handled = 0;
    GetList gl;
    gl.get(1, 10, UI_ANCHOR(a));
    ui::ReadOptions o = options();
    o.handler = [&](const ui::Event& ev, ui::Dialog&, ui::Item*) {
        if (ev.kind == ui::KeyboardEvent && ev.mp1 == ui::key::F1) ++handled;
        return 1;
    };
    s.dialog("H1000").key(ui::key::F1).key(ui::key::Esc);
    EXPECT_FALSE(ui::read(gl, "T", o));
    // The hook is not tied to the dialog and holds references to this test's locals, so it has to
    // be removed before they go out of scope.
    ui::setKeyHook({});
    EXPECT_EQ(taken, std::vector<int>{ui::key::F1});
    EXPECT_EQ(handled, 0);  // the dialog's own handler never saw F1
}

// The same entries are made twice on record 2, first cancelled and then confirmed. The order
// matters: the cancelled round must find and leave N2 and 2, while the confirmed one changes the
// record for good.
TEST_F(DialogTest, CancelPutsBackTheRecordFieldsTheDialogWrote) {
    uitest::TempDir dir;
    uitest::writeNumbered(dir.file("kunden.dbf"), 3);
    dbf::WorkArea& area = uitest::openIn(1, dir.file("kunden.dbf"));
    area.goTo(2);

    for (bool confirm : {false, true}) {
        GetList gl;
        gl.get(1, 10, ui::fieldAnchor(area, "NAME"));
        gl.get(2, 10, ui::fieldAnchor(area, "NR"));
        okCancel(gl);
        std::string seenByRule;
        // Each field is written to the record when it is left, so the check in the middle of the
        // dialog already reads both new values. Cancelling therefore has to undo writes that have
        // been made, not just drop the buffers.
        s.dialog("H1000")
            .type("NAME", "Neu")
            .type("NR", "77")
            .focus("NAME")  // leaving NR writes it too
            .check([&](ui::Dialog&) { seenByRule = area.fieldGet("NAME").text() + "/" + std::to_string(static_cast<int>(area.fieldGet("NR").number())); })
            .press(confirm ? "OK" : "Abbruch");
        EXPECT_EQ(ui::read(gl, "T", options()), confirm);
        // Rules read the record while the dialog runs: the fields were written when left.
        EXPECT_EQ(seenByRule, "Neu       /77");
        // Going to another record and back shows that the outcome outlasts a change of record.
        area.goTo(1);
        area.goTo(2);
        EXPECT_EQ(area.fieldGet("NAME").text(), confirm ? "Neu       " : "N2        ");
        EXPECT_EQ(area.fieldGet("NR").number(), confirm ? 77 : 2);
    }
    s.verify();
}

// The button moves the work area to record 3 while the dialog runs, but the name was written to
// record 1. Cancelling must put the old name back there and not into the current record, and it
// leaves the area standing on record 3.
TEST_F(DialogTest, CancelRestoresTheRecordTheDialogOpenedOn) {
    uitest::TempDir dir;
    uitest::writeNumbered(dir.file("kunden.dbf"), 3);
    dbf::WorkArea& area = uitest::openIn(1, dir.file("kunden.dbf"));
    GetList gl;
    gl.get(1, 10, ui::fieldAnchor(area, "NAME"));
    // A button with an action of its own does not end the dialog, so the next step can still press
    // Abbruch in it.
    gl.button(2, 0, "Weiter", [&](ui::Dialog&) { area.goTo(3); });
    okCancel(gl);
    s.dialog("H1000").type("NAME", "Neu").press("Weiter").press("Abbruch");
    EXPECT_FALSE(ui::read(gl, "T", options()));
    EXPECT_EQ(area.recno(), 3);
    area.goTo(1);
    EXPECT_EQ(area.fieldGet("NAME").text(), "N1        ");
}

TEST_F(DialogTest, TypeAheadIsConsumedByTheNextRead) {
    std::string a = "  ";
    GetList gl;
    gl.get(1, 10, UI_ANCHOR(a));
    okCancel(gl);
    // The keys are queued before there is a dialog and go to the first field once it opens. The
    // script's steps follow after them, so OK is pressed with KW already typed.
    ui::keyboard({'K', 'W'});
    s.dialog("H1000").press("OK");
    EXPECT_TRUE(ui::read(gl, "T", options()));
    EXPECT_EQ(a, "KW");
    EXPECT_TRUE(ui::typeAheadEmpty());
}

// Esc ends the first read and Z stays in the queue, where the second read finds it. What a read
// leaves over is not thrown away.
TEST_F(DialogTest, KeysLeftAfterAReadEndedGoToTheNextRead) {
    std::string a = "  ", b = "  ";
    ui::keyboard({ui::key::Esc, 'Z'});
    GetList first;
    first.get(1, 10, UI_ANCHOR(a));
    EXPECT_FALSE(ui::read(first, "T", options()));  // ended by the queue: nothing to script
    GetList second;
    second.get(1, 10, UI_ANCHOR(b));
    okCancel(second);
    s.dialog("H1000").press("OK");
    EXPECT_TRUE(ui::read(second, "T", options()));
    EXPECT_EQ(b, "Z ");
    // Just the second dialog is recorded, since the first one ended before it asked the script for
    // anything.
    ASSERT_EQ(s.record().size(), 1u);
}

// Each answer is tried from the middle field, so that both Next and Previous have a neighbour to
// go to. The last column is the buffer of b: the q arrives there under Default alone.
TEST_F(DialogTest, HandlerAnswersMoveEndOrSwallow) {
    struct Case {
        int answer;
        bool ended;
        int endCode;
        const char* focus;
        const char* typed;
    };
    const Case cases[] = {
        {ui::Default, false, 0, "b", "q"},     // ordinary handling: typed into b
        {ui::Next, false, 0, "c", " "},        // next item, nothing typed
        {ui::Previous, false, 0, "a", " "},
        {ui::Swallow, false, 0, "b", " "},
        {ui::Confirmed, true, ui::Confirmed, "b", " "},
        {ui::Cancelled, true, ui::Cancelled, "b", " "},
    };
    for (const auto& c : cases) {
        std::string a = " ", b = " ", cc = " ";
        GetList gl;
        gl.get(1, 10, UI_ANCHOR(a));
        gl.get(2, 10, UI_ANCHOR(b));
        // UI_ANCHOR would name this field cc after its variable, as c is taken by the loop. The
        // explicit name keeps it in step with the table's focus column.
        gl.get(3, 10, ui::anchor(cc, "c"));
        ui::ReadOptions o;
        // Just the q gets the answer under test. Other events take the ordinary course, or the
        // opening and the move to b would be steered as well.
        o.handler = [&](const ui::Event& e, ui::Dialog&, ui::Item*) {
            return e.kind == ui::KeyboardEvent && e.mp1 == 'q' ? c.answer : ui::Default;
        };
        ui::Dialog d(std::move(gl), "T", o);
        d.open();
        d.next();
        d.key('q');
        EXPECT_EQ(d.ended(), c.ended) << c.answer;
        EXPECT_EQ(d.endCode(), c.endCode) << c.answer;
        EXPECT_EQ(d.focus()->anchor->name(), c.focus) << c.answer;
        EXPECT_EQ(d.item("GET_2")->buffer, c.typed) << c.answer;
    }
}

TEST_F(DialogTest, RefreshShowsValuesARuleChanged) {
    std::string plz = "     ", ort = "          ";
    GetList gl;
    // The rule of one field writes the variable of another. The second field has a buffer of its
    // own, which is filled from the variable again by refresh().
    gl.get(1, 10, UI_ANCHOR(plz)).withValid([&] {
        if (plz == "80331") ort = "München   ";
        return true;
    });
    gl.get(2, 10, UI_ANCHOR(ort));
    okCancel(gl);
    std::string shown;
    s.dialog("H1000")
        .type("plz", "80331")
        .key(ui::key::Tab)
        .check([&](ui::Dialog& d) {
            d.refresh();
            shown = d.item("GET_2")->buffer;
        })
        .press("OK");
    EXPECT_TRUE(ui::read(gl, "T", options()));
    EXPECT_EQ(shown, "München   ");
}

// The rule of the outer field runs a whole read of its own. While that lasts, runningDialog() is
// the inner dialog; afterwards it is the outer one again, and null once no dialog runs.
TEST_F(DialogTest, RulesReachTheRunningDialog) {
    std::string outer = " ", inner = " ";
    std::vector<std::string> titles;
    GetList gl;
    gl.get(1, 10, UI_ANCHOR(outer)).withValid([&] {
        titles.push_back(ui::runningDialog()->title());
        GetList nested;
        nested.get(1, 10, UI_ANCHOR(inner)).withValid([&] {
            titles.push_back(ui::runningDialog()->title());
            return true;
        });
        ui::read(nested, "Innen", options("H2"));
        titles.push_back(ui::runningDialog()->title());
        return true;
    });
    okCancel(gl);
    // The outer dialog is expected first because it opens first, although the inner one is
    // answered and closed before it.
    s.dialog("H1000").type("outer", "a").press("OK");
    s.dialog("H2").type("inner", "b").key(ui::key::Enter);
    EXPECT_TRUE(ui::read(gl, "Aussen", options()));
    EXPECT_EQ(titles, (std::vector<std::string>{"Aussen", "Innen", "Aussen"}));
    EXPECT_EQ(ui::runningDialog(), nullptr);
}

// The radio's variable counts from 1: choosing Gutschrift makes it 3, and Up takes it back to 2.
// The list pads its choice to the five characters of the variable, while the combo box accepts a
// text that is not among its entries and stores it without padding.
TEST_F(DialogTest, ChecksRadiosListsAndCombos) {
    bool fett = false;
    int art = 1;
    std::string drucker = "     ";
    std::string farbe = "rot   ";
    GetList gl;
    gl.checkBox(1, 1, "Fettdruck", UI_ANCHOR(fett));
    // The id gives the script a name for the group as a whole, since each label belongs to a
    // single choice.
    gl.radio(2, 1, {"Angebot", "Rechnung", "Gutschrift"}, UI_ANCHOR(art)).withId("ART");
    gl.listBox(5, 1, 10, 4, {"PDF", "LPT1"}, UI_ANCHOR(drucker));
    gl.comboBox(9, 1, 10, {"rot", "grün"}, UI_ANCHOR(farbe));
    okCancel(gl);
    s.dialog("H1000")
        .tick("Fettdruck")
        .choose("ART", "Gutschrift")
        .key(ui::key::Up)
        .choose("drucker", "PDF")
        .type("farbe", "blau")
        .press("OK");
    EXPECT_TRUE(ui::read(gl, "T", options()));
    EXPECT_TRUE(fett);
    EXPECT_EQ(art, 2);
    EXPECT_EQ(drucker, "PDF  ");
    EXPECT_EQ(farbe, "blau");
}

TEST_F(DialogTest, FilePopupPutsTheChosenPathIntoTheField) {
    std::string datei(40, ' ');
    GetList gl;
    gl.get(1, 10, UI_ANCHOR(datei)).withFilePopup("C:\\DATEN", "*.dbf", "Auswahl Datei");
    okCancel(gl);
    s.dialog("H1000").popup("datei").press("OK");
    // The file dialog is expected after the main one because it opens during that dialog's steps.
    s.fileDialog().answer(std::vector<std::string>{"C:\\DATEN\\KUNDEN.DBF"});
    EXPECT_TRUE(ui::read(gl, "T", options()));
    EXPECT_EQ(xb::rtrim(datei), "C:\\DATEN\\KUNDEN.DBF");
    // Entry 0 of the record is the dialog itself and entry 1 the file dialog. Its start path is
    // the folder and the mask joined by a backslash.
    EXPECT_EQ(s.record()[1].file.startPath, "C:\\DATEN\\*.dbf");
    EXPECT_EQ(s.record()[1].file.title, "Auswahl Datei");
}

// With HandBack the caller receives the dialog and has to destroy it. The first window is handed
// back while still running, the second after it has ended, and both stay on the screen until
// destroy().
TEST_F(DialogTest, WindowsShownAtOnceOrKeptAreHandedBack) {
    std::shared_ptr<ui::Dialog> kept;
    {
        GetList gl;
        gl.text(1, 1, "Bitte etwas Geduld");
        ui::ReadOptions o = options("H2000");
        // The read does not wait for the user here, so it returns false without anything having
        // been cancelled.
        o.returnAtOnce = true;
        o.after = ui::ReadOptions::After::HandBack;
        o.handBack = &kept;
        s.window("H2000");
        EXPECT_FALSE(ui::read(gl, "Warten", o));
        ASSERT_TRUE(kept);
        EXPECT_FALSE(kept->ended());
        EXPECT_EQ(s.openWindows(), 1);
        kept->destroy();
        EXPECT_EQ(s.openWindows(), 0);
    }
    {
        GetList gl;
        okCancel(gl);
        ui::ReadOptions o = options();
        o.after = ui::ReadOptions::After::HandBack;
        o.handBack = &kept;
        s.dialog("H1000").press("Abbruch");
        EXPECT_FALSE(ui::read(gl, "T", o));
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->shown());
        kept->destroy();
        EXPECT_TRUE(s.record().back().closed);
    }
}

}  // namespace
