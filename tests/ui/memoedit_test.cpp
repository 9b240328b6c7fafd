// The multi-line edit's own keys in a dialog: selecting with Shift, copy, cut and paste
// through the front end's clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "ui/memoedit.h"

namespace {

namespace key = ui::key;

constexpr int S(int code) { return key::shift(code); }
constexpr int C(int code) { return key::withCtrl(code); }
// The additions for Shift and Ctrl combine, so one code carries both.
constexpr int SC(int code) { return key::shift(key::withCtrl(code)); }
// Ctrl with a letter arrives as a control character, the letter's place in the alphabet, not as a
// code made by C().
constexpr int CtrlC = 3, CtrlV = 22, CtrlX = 24;

struct Case {
    const char* name;
    std::string text;
    // One past the last character is allowed: 8 in "abc def" stands behind the f.
    long cursor;            // 1-based, before the keys
    std::string clipboard;  // before the keys
    std::vector<int> keys;
    std::string wantText;
    std::string wantClipboard;
    // Last and with a default, so that only the read-only row has to give it.
    bool readOnly = false;
};

TEST(MemoKeys, SelectCopyCutAndPaste) {
    // A line end counts as two characters: in "ab\r\ncd" the c is at 5, and 7 is the end of the
    // text. Shift+Up from 7 goes to 3, behind the b, and so selects "\r\ncd". A word selected to
    // the right includes the blank after it, "abc ". A pasted "\n" becomes "\r\n" in the memo
    // while the clipboard keeps its own. In the read-only row, Right ends the selection behind the
    // a, Shift+Right selects the b, and Shift+Delete only copies it.
    const Case cases[] = {
        {"shift_right_then_ctrl_insert_copies", "abcdef", 1, "", {S(key::Right), S(key::Right), C(key::Insert)},
         "abcdef", "ab"},
        {"ctrl_c_copies_the_selection", "abcdef", 3, "", {S(key::Right), S(key::Right), CtrlC}, "abcdef", "cd"},
        {"shift_left_selects_back", "abc def", 8, "", {S(key::Left), S(key::Left), S(key::Left), C(key::Insert)},
         "abc def", "def"},
        {"shift_ctrl_right_selects_a_word_ctrl_x_cuts", "abc def", 1, "", {SC(key::Right), CtrlX}, "def", "abc "},
        {"shift_ctrl_left_selects_a_word", "abc def", 8, "", {SC(key::Left), CtrlC}, "abc def", "def"},
        {"shift_end_then_shift_delete_cuts", "abc def", 5, "", {S(key::End), S(key::Delete)}, "abc ", "def"},
        {"shift_home_selects_to_the_line_start", "ab\r\ncd", 7, "", {S(key::Home), CtrlC}, "ab\r\ncd", "cd"},
        {"shift_down_selects_a_line", "ab\r\ncd", 1, "", {S(key::Down), CtrlC}, "ab\r\ncd", "ab\r\n"},
        {"shift_up_selects_a_line_back", "ab\r\ncd", 7, "", {S(key::Up), CtrlC}, "ab\r\ncd", "\r\ncd"},
        {"shift_ctrl_end_selects_to_the_text_end", "ab\r\ncd", 2, "", {SC(key::End), CtrlC}, "ab\r\ncd", "b\r\ncd"},
        {"shift_ctrl_home_selects_to_the_text_start", "ab\r\ncd", 6, "", {SC(key::Home), CtrlX}, "d", "ab\r\nc"},
        {"shift_insert_pastes_over_the_selection", "abc def", 1, "XY", {SC(key::Right), S(key::Insert)}, "XYdef",
         "XY"},
        {"ctrl_v_pastes_with_memo_line_ends", "ab", 2, "1\n2", {CtrlV}, "a1\r\n2b", "1\n2"},
        {"typing_replaces_the_selection", "abc", 1, "", {S(key::Right), 'x'}, "xbc", ""},
        {"backspace_deletes_the_selection", "abcd", 1, "", {S(key::Right), S(key::Right), key::Backspace}, "cd", ""},
        {"left_ends_the_selection_at_its_start", "abcd", 1, "", {S(key::Right), S(key::Right), key::Left, 'x'},
         "xabcd", ""},
        {"cut_paste_moves_text", "eins zwei ", 1, "", {SC(key::Right), CtrlX, C(key::End), CtrlV}, "zwei eins ",
         "eins "},
        {"ctrl_c_without_selection_keeps_the_clipboard", "ab", 1, "alt", {CtrlC, CtrlX}, "ab", "alt"},
        {"positions_count_characters", "äöü", 1, "", {S(key::Right), S(key::Right), C(key::Insert)}, "äöü", "äö"},
        {"read_only_copies_but_never_cuts_or_pastes", "abc", 1, "Z",
         {S(key::Right), CtrlX, key::Right, S(key::Right), S(key::Delete), S(key::Insert), CtrlV}, "abc", "b", true},
    };
    for (const auto& c : cases) {
        // A new script for each case, with its clipboard always set, keeps one case's copy from
        // reaching the next.
        ui::headless::Script script;
        script.setClipboard(c.clipboard);
        // The memo is bound to a variable it can write to, and the cases are const. The copy is
        // declared before the dialog and so outlives it.
        std::string text = c.text;
        ui::GetList gl;
        gl.memo(1, 1, 40, 5, ui::anchor(text, "text"));
        ui::Dialog d(std::move(gl), "Memo", {});
        d.open();
        // The memo is the dialog's only control, so it has the focus once the dialog is open.
        ui::Item& memo = *d.focus();
        // The item counts from 0, the cases from 1: 8 becomes 7.
        memo.cursor = static_cast<int>(c.cursor - 1);
        for (int k : c.keys) {
            // A view-only control (the memo editor's) takes its keys straight.
            if (c.readOnly) ui::memoKey(memo, k, 5, false);
            else d.key(k);
        }
        // The field is never left here, so the check reads the memo's own buffer and not the bound
        // text.
        EXPECT_EQ(memo.buffer, c.wantText) << c.name;
        EXPECT_EQ(script.clipboard(), c.wantClipboard) << c.name;
    }
}

}  // namespace
