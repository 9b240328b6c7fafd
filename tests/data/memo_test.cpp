// The memo editor on its text model, run through the headless front end.
#include <gtest/gtest.h>

#include "data/dcmemoe.h"
#include "state/g.h"
#include "ui/getlist.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace {

using veq::DC_GuiMemoNav;
namespace key = ui::key;

// Takes the cursor as the tables write it, counted from 1, and stores it as the item keeps it,
// counted from 0. That is why the checks below read it.cursor + 1.
ui::Item memoItem(const std::string& text, long cursor) {
    ui::Item it;
    it.kind = ui::ItemKind::Memo;
    it.buffer = text;
    it.cursor = static_cast<int>(cursor - 1);
    return it;
}

// One key press on one text. A line end takes two positions, one for \r and one for \n: in
// "ab\r\ncd" the c stands at 5 and the place behind the d is 7.
struct NavCase {
    const char* name;
    std::string text;
    long cursor;  // 1-based, before the key
    int code;
    std::string wantText;
    long wantCursor;
};

class MemoNavKeys : public testing::TestWithParam<NavCase> {};

// The last argument is the page height in lines: with 2, Ctrl+C from 1 in "a\r\nb\r\nc\r\nd" lands
// at 7, the start of the third line. The answer is 0 for every row, also for keys that do nothing.
TEST_P(MemoNavKeys, MoveAndEditAsTheTableSays) {
    const NavCase& c = GetParam();
    ui::Item it = memoItem(c.text, c.cursor);
    EXPECT_EQ(DC_GuiMemoNav(c.code, 0, it, 2), 0);
    EXPECT_EQ(it.buffer, c.wantText);
    EXPECT_EQ(it.cursor + 1, c.wantCursor);
}

// The codes are the letters' places in the alphabet, so Ctrl+G is 7 and Ctrl+X is 24. Moving up or
// down keeps the column as far as the new line reaches: from 4 in "abcd\r\nef" Ctrl+X finds only
// two characters below and stops behind them at 9. Ctrl+N at 6 in "ab\r\ncd" puts a line end
// before the current line, and the cursor goes to 8 to stay on the d.
INSTANTIATE_TEST_SUITE_P(
    ControlKeys, MemoNavKeys,
    testing::Values(
        NavCase{"CtrlG_deletes_after_cursor", "abc", 2, 7, "ac", 2},
        NavCase{"CtrlG_takes_a_line_end_whole", "ab\r\ncd", 3, 7, "abcd", 3},
        NavCase{"CtrlG_at_end_does_nothing", "ab", 3, 7, "ab", 3},
        NavCase{"CtrlE_line_up_keeps_column", "abcd\r\nef", 8, 5, "abcd\r\nef", 2},
        NavCase{"CtrlE_on_first_line_stays", "abc", 3, 5, "abc", 3},
        NavCase{"CtrlX_line_down_stops_at_line_end", "abcd\r\nef", 4, 24, "abcd\r\nef", 9},
        NavCase{"CtrlX_on_last_line_stays", "ab\r\ncd", 6, 24, "ab\r\ncd", 6},
        NavCase{"CtrlR_page_up", "a\r\nb\r\nc\r\nd", 10, 18, "a\r\nb\r\nc\r\nd", 4},
        NavCase{"CtrlR_near_top_goes_to_1", "ab\r\ncd", 6, 18, "ab\r\ncd", 1},
        NavCase{"CtrlC_page_down", "a\r\nb\r\nc\r\nd", 1, 3, "a\r\nb\r\nc\r\nd", 7},
        NavCase{"CtrlC_near_end_goes_to_end", "ab\r\ncd", 1, 3, "ab\r\ncd", 7},
        NavCase{"CtrlS_left", "abc", 3, 19, "abc", 2},
        NavCase{"CtrlS_at_start_stays", "abc", 1, 19, "abc", 1},
        NavCase{"CtrlS_over_line_end", "ab\r\ncd", 5, 19, "ab\r\ncd", 3},
        NavCase{"CtrlD_right", "abc", 1, 4, "abc", 2},
        NavCase{"CtrlD_at_end_stays", "abc", 4, 4, "abc", 4},
        NavCase{"CtrlA_word_start", "abc def", 7, 1, "abc def", 5},
        NavCase{"CtrlA_previous_word", "abc def", 5, 1, "abc def", 1},
        NavCase{"CtrlA_at_start_stays", "abc", 1, 1, "abc", 1},
        NavCase{"CtrlF_next_word", "abc def", 1, 6, "abc def", 5},
        NavCase{"CtrlF_last_word_to_end", "abc def", 5, 6, "abc def", 8},
        NavCase{"CtrlT_deletes_word_right", "abc def", 1, 20, "def", 1},
        NavCase{"CtrlN_new_line_above", "ab\r\ncd", 6, 14, "ab\r\n\r\ncd", 8},
        NavCase{"CtrlY_deletes_line", "ab\r\ncd\r\nef", 6, 25, "ab\r\nef", 5},
        NavCase{"CtrlY_last_line", "ab\r\ncd", 6, 25, "ab\r\n", 5},
        NavCase{"CtrlV_nothing_of_its_own", "ab", 2, 22, "ab", 2},
        NavCase{"other_key_untouched", "ab", 2, 'x', "ab", 2}),
    [](const testing::TestParamInfo<NavCase>& i) { return std::string(i.param.name); });

// The false at the end turns editing off. These four codes are the ones that alter text in the
// table above, so a new editing key belongs in this list too.
TEST(MemoNav, ViewOnlyAllowsNoEditThroughControlKeys) {
    for (int code : {7, 20, 14, 25}) {
        ui::Item it = memoItem("abc def\r\nghi", 2);
        DC_GuiMemoNav(code, 0, it, 5, false);
        EXPECT_EQ(it.buffer, "abc def\r\nghi") << "key " << code;
        EXPECT_FALSE(it.changed) << "key " << code;
    }
    ui::Item it = memoItem("abc def", 1);
    DC_GuiMemoNav(6, 0, it, 5, false);  // moving still works
    EXPECT_EQ(it.cursor + 1, 5);
}

// In UTF-8 each umlaut takes two bytes, so the x is character 5 but byte 8. A cursor of 5 taken as
// a byte would make Ctrl+G cut into the ü.
TEST(MemoNav, PositionsCountCharactersNotBytes) {
    ui::Item it = memoItem("äöü xyz", 1);
    DC_GuiMemoNav(6, 0, it, 5);
    EXPECT_EQ(it.cursor + 1, 5);
    DC_GuiMemoNav(7, 0, it, 5);
    EXPECT_EQ(it.buffer, "äöü yz");
}

// --- the editor window -------------------------------------------------------------

class MemoEditor : public testing::Test {
protected:
    void SetUp() override { veq::resetGlobals(); }
    // The heading doubles as the window title the scripts wait for, so the two have to stay the
    // same.
    veq::MemoEdit args(std::string text = "abc") {
        veq::MemoEdit a;
        a.cMemo = std::move(text);
        a.cHeading = "Notiz zum Kunden";
        return a;
    }
};

// "xy" goes in before the a, so the answer tells the edited text from the one handed in. SPEICHERN
// leaves memoabbruch as the caller set it, ABBRECHEN and Esc set it and give the old text back,
// and code 23, Ctrl+W, saves and clears it.
TEST_F(MemoEditor, WaysOutAnswerAndTellTheCaller) {
    struct Case {
        const char* name;
        std::function<void(ui::headless::DialogExpectation&)> leave;
        bool before;          // memoabbruch as the caller set it
        std::string answer;
        bool after;
    };
    const std::vector<Case> cases = {
        {"save", [](auto& e) { e.press("SPEICHERN"); }, false, "xyabc", false},
        {"save_keeps_flag", [](auto& e) { e.press("SPEICHERN"); }, true, "xyabc", true},
        {"cancel_button", [](auto& e) { e.press("ABBRECHEN"); }, false, "abc", true},
        {"esc_hands_back_nothing_typed", [](auto& e) { e.key(key::Esc); }, false, "abc", true},
        {"ctrl_w_saves_and_clears_flag", [](auto& e) { e.key(23); }, true, "xyabc", false},
    };
    for (const auto& c : cases) {
        ui::headless::Script s;
        auto& e = s.dialog("Notiz zum Kunden").keys("MLE", "xy");
        // Only adds the way out to the script; the keys are played once DC_GuiMemoEdit opens the
        // window.
        c.leave(e);
        bool memoabbruch = c.before;
        EXPECT_EQ(veq::DC_GuiMemoEdit(args(), memoabbruch), c.answer) << c.name;
        EXPECT_EQ(memoabbruch, c.after) << c.name;
        s.verify();
        EXPECT_TRUE(s.record().front().closed) << c.name;  // the window was taken off
    }
}

TEST_F(MemoEditor, TypingEditsAtTheCursorWithLineKeys) {
    ui::headless::Script s;
    s.dialog("Notiz zum Kunden")
        .key(key::End)
        .keys("MLE", "1")
        .key(key::Enter)
        .keys("MLE", "zwei")
        .key(key::Up)
        .key(key::Home)
        .key(key::Delete)
        .key(key::withCtrl(key::End))
        .key(key::Backspace)
        .check([](ui::Dialog& d) {
            // Once the cursor has moved, the captions are padded to four characters; the "1" of a
            // fresh window is not.
            EXPECT_EQ(d.item("ZEILE")->caption, "   2");
            EXPECT_EQ(d.item("SPALTE")->caption, "   4");
        })
        .press("SPEICHERN");
    bool memoabbruch = false;
    EXPECT_EQ(veq::DC_GuiMemoEdit(args(), memoabbruch), "bc1\r\nzwe");
}

// Ctrl+C and Ctrl+X copy and cut a selection; without one they move as before.
TEST_F(MemoEditor, ClipboardKeysWithAndWithoutASelection) {
    // Shift+Ctrl+Right selects "eins " with its blank. After the cut the cursor is at the start of
    // "zwei", so the second Ctrl+X moves it to the start of "drei", where the paste goes in.
    ui::headless::Script s;
    s.dialog("Notiz zum Kunden")
        .key(key::shift(key::withCtrl(key::Right)))
        .key(3)  // copies "eins "
        .key(24)  // cuts it
        .check([&s](ui::Dialog& d) {
            EXPECT_EQ(s.clipboard(), "eins ");
            EXPECT_EQ(d.item("MLE")->buffer, "zwei\r\ndrei");
        })
        .key(24)  // no selection: a line down
        .key(22)  // pastes at the cursor
        .press("SPEICHERN");
    bool memoabbruch = false;
    EXPECT_EQ(veq::DC_GuiMemoEdit(args("eins zwei\r\ndrei"), memoabbruch), "zwei\r\neins drei");
}

TEST_F(MemoEditor, StatusStartsAtOneOne) {
    ui::headless::Script s;
    s.dialog("Notiz zum Kunden")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(d.item("ZEILE")->caption, "1");
            EXPECT_EQ(d.item("SPALTE")->caption, "1");
            // The memo has the focus from the start, so typing needs no click or Tab first.
            EXPECT_EQ(d.focus(), d.item("MLE"));
        })
        .press("SPEICHERN");
    bool memoabbruch = false;
    veq::DC_GuiMemoEdit(args(), memoabbruch);
}

// Sends typed text, the editing keys and the four editing control codes. The button keeps the id
// SPEICHERN and only its caption changes, so the script presses it under the old name.
TEST_F(MemoEditor, ViewOnlyShowsOneButtonAndChangesNothing) {
    ui::headless::Script s;
    s.dialog("Notiz zum Kunden")
        .keys("MLE", "xy")
        .key(key::Enter)
        .key(key::Delete)
        .key(key::Backspace)
        .key(7)
        .key(25)
        .key(14)
        .key(20)
        .check([](ui::Dialog& d) {
            EXPECT_EQ(d.item("ABBRECHEN"), nullptr);
            EXPECT_EQ(d.item("HILFE"), nullptr);
            EXPECT_EQ(d.item("SPEICHERN")->caption, "&Beenden");
        })
        .press("SPEICHERN");
    auto a = args("abc def");
    a.lEditMode = false;
    // Starts as true to show that leaving a view-only window does not clear the flag.
    bool memoabbruch = true;
    EXPECT_EQ(veq::DC_GuiMemoEdit(a, memoabbruch), "abc def");
    EXPECT_TRUE(memoabbruch);
}

// Seven keys go in and four numbers come out, in the order pressed: F2, Alt+A, Ctrl+F12 and
// Alt+F1. The plain letter, key::fn(13) and Shift+F6 do not reach the function.
TEST_F(MemoEditor, CallerFunctionGetsFunctionKeysAndAltLetters) {
    std::vector<int> called;
    auto a = args();
    a.bcUserFunc = [&](int k, ui::Item& mle) {
        called.push_back(k);
        EXPECT_EQ(mle.id, "MLE");
    };
    ui::headless::Script s;
    s.dialog("Notiz zum Kunden")
        .key(key::fn(2))
        .key(key::alt(key::vk('A')))
        .key(key::withCtrl(key::fn(12)))
        .key(key::alt(key::fn(1)))
        .key('a')
        .key(key::fn(13))
        .key(key::shift(key::fn(6)))
        .press("SPEICHERN");
    bool memoabbruch = false;
    veq::DC_GuiMemoEdit(a, memoabbruch);
    EXPECT_EQ(called, (std::vector<int>{65649, 327745, 589947, 327792}));
}

TEST_F(MemoEditor, HelpButtonShowsTheKeyTable) {
    ui::headless::Script s;
    // The key table opens from inside the editor, so both windows are scripted before the one call
    // that shows them.
    s.dialog("Notiz zum Kunden").press("HILFE").press("SPEICHERN");
    s.dialog("Memo Editiertasten")
        .check([](ui::Dialog& d) {
            const std::string& text = d.item("HELPTEXT")->buffer;
            // rfind with position 0 looks at the start only, which makes this a test for a prefix.
            EXPECT_EQ(text.rfind(" Taste", 0), 0u);
            EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
        })
        .press("Ok");
    bool memoabbruch = false;
    EXPECT_EQ(veq::DC_GuiMemoEdit(args(), memoabbruch), "abc");
    s.verify();
    EXPECT_EQ(veq::memoHelpLines().size(), 23u);
    EXPECT_EQ(veq::memoHelpLines()[13], " Pos1                            bewegt zum Beginn der Zeile");
}

// With lDestroy off the window outlives the call and is handed over through oDlg. From then on the
// caller has to destroy it; until then it stays shown and is not recorded as closed.
TEST_F(MemoEditor, KeptWindowGoesToTheCaller) {
    ui::headless::Script s;
    s.dialog("Notiz zum Kunden").press("SPEICHERN");
    std::shared_ptr<ui::Dialog> kept;
    auto a = args();
    a.lDestroy = false;
    a.oDlg = &kept;
    bool memoabbruch = false;
    veq::DC_GuiMemoEdit(a, memoabbruch);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->shown());
    EXPECT_FALSE(s.record().front().closed);
    kept->destroy();
    EXPECT_TRUE(s.record().front().closed);
}

TEST_F(MemoEditor, WindowSizes) {
    // Without any coordinates the default size applies; the dialog is 30 larger than its inner
    // area both ways.
    const auto none = veq::memoGeometry(veq::MemoEdit{});
    EXPECT_DOUBLE_EQ(none.innerWidth, 560);
    EXPECT_DOUBLE_EQ(none.innerHeight, 464);
    EXPECT_DOUBLE_EQ(none.dialogWidth, 590);
    EXPECT_DOUBLE_EQ(none.dialogHeight, 494);
    veq::MemoEdit notes;
    notes.nTop = 10, notes.nLeft = 3, notes.nBottom = 36, notes.nRight = 70;
    EXPECT_DOUBLE_EQ(veq::memoGeometry(notes).innerWidth, 475.5);
    veq::MemoEdit narrow;
    narrow.nRight = 1;
    EXPECT_GT(veq::memoGeometry(narrow).innerWidth, 46.5);  // the buttons and the status still fit
}

// A size passed to DC_BaseFont counts for that call only, and so does bold, while a face stays for
// later calls. The base size changes only through DC_BaseFontSize.
TEST(BaseFont, NamesFromTheBaseSizeAndFace) {
    EXPECT_EQ(veq::DC_BaseFont(), "10.Verdana");
    EXPECT_EQ(veq::DC_BaseFont(9), "9.Verdana");
    // The fraction is cut off, not rounded: 10.7 gives 10.
    EXPECT_EQ(veq::DC_BaseFont(xb::Value(10.7, 1)), "10.Verdana");
    EXPECT_EQ(veq::DC_BaseFont(12, std::string(" Arial "), true), "12.Arial Bold");
    EXPECT_EQ(veq::DC_BaseFont(), "10.Arial");             // the face stays
    EXPECT_EQ(veq::DC_BaseFont(8, {}, std::string("J")), "8.Arial");  // not a logical: not bold
    EXPECT_EQ(veq::DC_BaseFontSize(), 10);
    EXPECT_EQ(veq::DC_BaseFontSize(14), 14);
    EXPECT_EQ(veq::DC_BaseFont(), "14.Arial");
    // Puts size and face back by hand, since no fixture resets them here and later tests would
    // otherwise get 14 and Arial.
    veq::DC_BaseFontSize(10);
    veq::DC_BaseFont({}, std::string("Verdana"));
}

// The dialog font goes behind the caller's own entries under the same number 15, and the last one
// wins: "12.Courier" stays in the list, but the control gets "10.Arial".
TEST(EditControl, InitAppendsTheDialogFont) {
    veq::DC_QmpMLEC none;
    none.Init({}, "10.Arial");
    EXPECT_EQ(none.presParams, (std::vector<veq::DC_QmpMLEC::PresParam>{{15, "10.Arial"}}));
    EXPECT_EQ(none.control.font, "10.Arial");
    veq::DC_QmpMLEC two;
    two.Init({{15, "12.Courier"}}, "10.Arial");
    ASSERT_EQ(two.presParams.size(), 2u);
    EXPECT_EQ(two.presParams.back(), (veq::DC_QmpMLEC::PresParam{15, "10.Arial"}));
    EXPECT_EQ(two.control.font, "10.Arial");
}

// Without a link, Create leaves a hidden item and an empty buffer, yet _Assign still answers the
// new value and marks the edit. With one, the variable fills the buffer and the control, and
// _Assign writes through to both the variable and the control.
TEST(EditControl, CreateAndAssignGoThroughTheDataLink) {
    veq::DC_QmpMLEC unlinked;
    unlinked.Init({}, "10.Arial").Create();
    EXPECT_EQ(unlinked.Get.kind, ui::ItemKind::Hidden);
    EXPECT_FALSE(unlinked.Get.anchor);
    EXPECT_EQ(unlinked.GetPos, 0);
    EXPECT_EQ(unlinked.buffer, "");
    EXPECT_EQ(unlinked._Assign(xb::Value(std::string("neu"))).text(), "neu");
    EXPECT_TRUE(unlinked.editUpdated);

    std::string var = "Text";
    veq::DC_QmpMLEC linked;
    linked.Init({}, "10.Arial").Create(ui::anchor(var, "var"));
    EXPECT_EQ(linked.buffer, "Text");
    EXPECT_EQ(linked.control.buffer, "Text");
    const xb::Value v = linked._Assign(xb::Value(std::string("Anders")));
    EXPECT_EQ(v.text(), "Anders");
    EXPECT_EQ(var, "Anders");
    EXPECT_EQ(linked.control.buffer, "Anders");
}

}  // namespace
