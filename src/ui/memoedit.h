#pragma once
// The multi-line edit control's own keys: a memo item's text seen as lines, its cursor
// and selection, and what the moving, selecting, typing, deleting and clipboard keys
// do to them. Every dialog's memo items and the memo editor edit through these, on
// every front end alike.
#include <string>
#include <string_view>

#include "ui/item.h"

namespace ui {

// The text and cursor of a memo item: positions count characters from 1, the cursor
// at p stands before character p, a line ends with a line feed (a carriage return
// before it belongs to the line end, and the cursor never stands between the two).
// The selection runs from where it began to the cursor. Changes go straight back into
// the item.
class MemoText {
public:
    explicit MemoText(Item& control);

    long length() const { return static_cast<long>(text_.size()); }
    long cursor() const { return cursor_; }
    // The cursor to p with an empty selection (kept within 1 .. length + 1).
    void setCursor(long p);
    // The cursor to p, selecting from where the selection began (or the cursor stood).
    void extendTo(long p);
    bool hasSelection() const { return anchor_ != 0 && anchor_ != cursor_; }
    long selectionFrom() const;  // first selected character
    long selectionTo() const;    // after the last selected character
    std::u32string selected() const;
    // Removes the selected characters; the cursor stands where they were.
    void eraseSelection();

    char32_t at(long p) const;   // 0 outside the text
    long lines() const;
    long lineOf(long p) const;
    long lineStart(long row) const;  // 0 when the text has no such line
    long lineEnd(long row) const;    // where the line's end (or the text) begins
    long column() const { return cursor_ - lineStart(lineOf(cursor_)) + 1; }
    // The position on `row` (kept within the text's lines) at the cursor's column.
    long onLine(long row) const;
    void toLine(long row) { setCursor(onLine(row)); }
    // One character on or back; a line end of carriage return and line feed counts one.
    long after(long p) const;
    long before(long p) const;
    void erase(long from, long to);  // the characters from .. to - 1
    void insert(long p, std::u32string_view s);

private:
    void store();
    Item& item_;
    std::u32string text_;
    long cursor_ = 1;
    long anchor_ = 0;  // where the selection began; 0: none
};

// Word moves: the start of this word (or of the one before when the cursor stands at
// one), and the start of the next word. Blanks, carriage returns and line feeds part
// words.
long wordLeft(const MemoText& t, long p);
long wordRight(const MemoText& t, long p);
// A page of `rows` lines up or down, stopping at the text's first or last position.
long pageUp(const MemoText& t, long rows);
long pageDown(const MemoText& t, long rows);

// The control's own handling of a key on a memo item: typing (over the selection),
// Enter, Backspace, Delete, the arrows, Home, End, PgUp and PgDn, with Ctrl by words
// or to the text's ends and with Shift selecting; Shift+Insert and Ctrl+V paste,
// Ctrl+Insert and Ctrl+C copy, Ctrl+X and Shift+Delete cut through the front end's
// clipboard. Not `editable` (view only), it moves, selects and copies only. `pageRows`
// is the number of lines a page holds. Answers whether the key was one of these.
bool memoKey(Item& it, int code, long pageRows, bool editable = true);
// Whether the clipboard keys Ctrl+C and Ctrl+X act on this item: it has a selection.
bool memoHasSelection(const Item& it);

}  // namespace ui
