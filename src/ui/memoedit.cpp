/*
 * Holds the text of an edit control as 32-bit characters with a cursor and a selection anchor, and
 * turns key codes into changes on it. memoKey makes a MemoText from the item for one key, asks
 * moveTarget whether the key moves the cursor, and otherwise types, deletes, copies or pastes.
 * Positions count from 1 here and from 0 in the item, and an anchor of 0 stands for no selection
 * where the item has -1. Changes end in store(), which writes text, cursor and anchor back, so the
 * item carries the state from one key to the next.
 */
#include "ui/memoedit.h"

#include <algorithm>
#include <optional>

#include "ui/backend.h"
#include "ui/entry.h"
#include "ui/keys.h"

namespace ui {

// --- the text model ----------------------------------------------------------------

MemoText::MemoText(Item& control) : item_(control), text_(entry::toU32(control.buffer)) {
    cursor_ = std::clamp<long>(control.cursor + 1, 1, length() + 1);
    if (control.selectionAnchor >= 0) anchor_ = std::clamp<long>(control.selectionAnchor + 1, 1, length() + 1);
}

char32_t MemoText::at(long p) const {
    return p >= 1 && p <= length() ? text_[static_cast<std::size_t>(p - 1)] : 0;
}

namespace {
// Never between the carriage return and the line feed of one line end: a move goes on
// past the line feed, a move back stops before the carriage return.
long offLineEnd(const MemoText& t, long p, long from) {
    p = std::clamp<long>(p, 1, t.length() + 1);
    // In "a\r\nb" position 3 is the line feed: coming from 1 the cursor goes on to 4, coming from
    // 4 it stops at 2.
    if (t.at(p - 1) == U'\r' && t.at(p) == U'\n') p += p > from ? 1 : -1;
    return p;
}
}  // namespace

void MemoText::setCursor(long p) {
    cursor_ = offLineEnd(*this, p, cursor_);
    anchor_ = 0;
    store();
}

void MemoText::extendTo(long p) {
    if (anchor_ == 0) anchor_ = cursor_;
    cursor_ = offLineEnd(*this, p, cursor_);
    store();
}

long MemoText::selectionFrom() const { return hasSelection() ? std::min(anchor_, cursor_) : cursor_; }
long MemoText::selectionTo() const { return hasSelection() ? std::max(anchor_, cursor_) : cursor_; }

std::u32string MemoText::selected() const {
    return text_.substr(static_cast<std::size_t>(selectionFrom() - 1),
                        static_cast<std::size_t>(selectionTo() - selectionFrom()));
}

void MemoText::eraseSelection() {
    if (hasSelection()) erase(selectionFrom(), selectionTo());
}

long MemoText::lines() const { return 1 + static_cast<long>(std::count(text_.begin(), text_.end(), U'\n')); }

long MemoText::lineOf(long p) const {
    const auto end = text_.begin() + std::clamp<long>(p - 1, 0, length());
    return 1 + static_cast<long>(std::count(text_.begin(), end, U'\n'));
}

long MemoText::lineStart(long row) const {
    if (row < 1) return 0;
    if (row == 1) return 1;
    // Row n begins after line feed number n - 1. In "a\r\nb" the line feed has index 2, so row 2
    // starts at 2 + 2 = 4: one for the next character, one for counting from 1.
    long seen = 0;
    for (long i = 0; i < length(); ++i)
        if (text_[static_cast<std::size_t>(i)] == U'\n' && ++seen == row - 1) return i + 2;
    return 0;
}

long MemoText::lineEnd(long row) const {
    const long s = lineStart(row);
    if (s == 0) return length() + 1;
    for (long p = s; p <= length(); ++p)
        if (at(p) == U'\n') return at(p - 1) == U'\r' && p - 1 >= s ? p - 1 : p;
    return length() + 1;
}

long MemoText::onLine(long row) const {
    row = std::clamp<long>(row, 1, lines());
    // A shorter line stops the cursor at its end: column 10 on a line of three characters gives
    // the place after the third. The column comes from the present cursor, so the next move starts
    // from the shorter one.
    return std::min(lineStart(row) + column() - 1, lineEnd(row));
}

// The results may lie outside the text (0 before position 1, length + 2 after the end); setCursor,
// extendTo and erase clamp them.
long MemoText::after(long p) const { return p + (at(p) == U'\r' && at(p + 1) == U'\n' ? 2 : 1); }
long MemoText::before(long p) const { return p - (at(p - 2) == U'\r' && at(p - 1) == U'\n' ? 2 : 1); }

void MemoText::erase(long from, long to) {
    from = std::clamp<long>(from, 1, length() + 1);
    to = std::clamp<long>(to, from, length() + 1);
    anchor_ = 0;
    if (to == from) {
        store();
        return;
    }
    text_.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from));
    // Erasing from 3 to 6 takes three characters: a cursor at 9 moves to 6, and one at 5 lands on
    // 3, as max(3, 5 - 3).
    if (cursor_ > from) cursor_ = std::max(from, cursor_ - (to - from));
    item_.changed = true;
    store();
}

void MemoText::insert(long p, std::u32string_view s) {
    p = std::clamp<long>(p, 1, length() + 1);
    text_.insert(static_cast<std::size_t>(p - 1), s);
    if (cursor_ >= p) cursor_ += static_cast<long>(s.size());
    anchor_ = 0;
    item_.changed = true;
    store();
}

void MemoText::store() {
    item_.buffer = entry::fromU32(text_);
    item_.cursor = static_cast<int>(cursor_ - 1);
    item_.selectionAnchor = hasSelection() ? static_cast<int>(anchor_ - 1) : -1;
    item_.fresh = false;
}

// --- moves -------------------------------------------------------------------------

namespace {
bool separator(char32_t c) { return c == U' ' || c == U'\n' || c == U'\r'; }
}  // namespace

long wordRight(const MemoText& t, long p) {
    while (p <= t.length() && !separator(t.at(p))) ++p;
    while (p <= t.length() && separator(t.at(p))) ++p;
    return p;
}

long wordLeft(const MemoText& t, long p) {
    // Starting one back lets a cursor at the start of a word reach the word before: in "ab cd" 4
    // leads to 1. From 6 the scan stops on the blank at 3 and steps forward to 4.
    long q = p - 1;
    while (q > 1 && separator(t.at(q))) --q;
    while (q > 1 && !separator(t.at(q))) --q;
    if (separator(t.at(q))) ++q;
    return std::max<long>(q, 1);
}

// With fewer than `rows` lines above, the cursor goes to position 1 and loses its column: so it
// does from row 5 with 10 rows, while row 12 leads to row 2 at the same column.
long pageUp(const MemoText& t, long rows) {
    const long row = t.lineOf(t.cursor());
    return row - rows < 1 ? 1 : t.onLine(row - rows);
}

long pageDown(const MemoText& t, long rows) {
    const long row = t.lineOf(t.cursor());
    return row + rows > t.lines() ? t.length() + 1 : t.onLine(row + rows);
}

// --- the keys ----------------------------------------------------------------------

namespace {

constexpr int CtrlC = 3;
constexpr int CtrlV = 22;
constexpr int CtrlX = 24;

// Where a moving key takes the cursor; none for any other key.
std::optional<long> moveTarget(const MemoText& t, int code, long pageRows) {
    const long p = t.cursor();
    const long row = t.lineOf(p);
    switch (code) {
        case key::Left: return t.before(p);
        case key::Right: return t.after(p);
        case key::withCtrl(key::Left): return wordLeft(t, p);
        case key::withCtrl(key::Right): return wordRight(t, p);
        case key::Up: return t.onLine(row - 1);
        case key::Down: return t.onLine(row + 1);
        case key::PgUp: return pageUp(t, pageRows);
        case key::PgDn: return pageDown(t, pageRows);
        case key::Home: return t.lineStart(row);
        case key::End: return t.lineEnd(row);
        case key::withCtrl(key::Home): return 1;
        case key::withCtrl(key::End): return t.length() + 1;
        default: return std::nullopt;
    }
}

// Line ends of pasted text become carriage return and line feed, as the memo keeps them.
std::u32string memoLineEnds(const std::u32string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == U'\r' || s[i] == U'\n') {
            out += U"\r\n";
            // The line feed of a pair is passed over, or one line end would become two; a lone
            // carriage return or line feed gives a full pair.
            if (s[i] == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

void copy(const MemoText& t) {
    if (t.hasSelection() && hasBackend()) backend().setClipboard(entry::fromU32(t.selected()));
}

}  // namespace

bool memoHasSelection(const Item& it) {
    return it.selectionAnchor >= 0 && it.selectionAnchor != it.cursor;
}

bool memoKey(Item& it, int code, long pageRows, bool editable) {
    if (pageRows < 1) pageRows = 1;
    MemoText t(it);
    // View only, typing and pasting change nothing, yet their keys count as handled. Erasing comes
    // first because it puts the cursor at the selection's start, where insert then places the
    // text.
    const auto replaceSelection = [&](std::u32string_view s) {
        if (!editable) return;
        t.eraseSelection();
        t.insert(t.cursor(), s);
    };
    if (key::isChar(code)) {
        const char32_t c = static_cast<char32_t>(code);
        replaceSelection(std::u32string_view(&c, 1));
        return true;
    }
    // The moving keys; with Shift they select.
    const bool shifted = code >= key::Virtual && (code & key::ShiftMod) != 0;
    // Shift+Insert and Shift+Delete are shifted too, but without Shift they are no moves, so they
    // go on to the switch below.
    if (const auto target = moveTarget(t, shifted ? code - key::ShiftMod : code, pageRows)) {
        if (shifted) {
            t.extendTo(*target);
        } else if (t.hasSelection() && (code == key::Left || code == key::Right)) {
            // A selection gives way to the cursor at its start or end.
            t.setCursor(code == key::Left ? t.selectionFrom() : t.selectionTo());
        } else {
            t.setCursor(*target);
        }
        return true;
    }
    switch (code) {
        case key::Enter:
            replaceSelection(U"\r\n");
            return true;
        case key::Backspace:
        case key::Delete:
            if (!editable) return true;
            // At the text's end Delete asks for length + 1 to length + 2, which erase clamps to an
            // empty range. after and before take in a whole line end, so no half of one is left.
            if (t.hasSelection()) t.eraseSelection();
            else if (code == key::Delete) t.erase(t.cursor(), t.after(t.cursor()));
            else if (t.cursor() > 1) t.erase(t.before(t.cursor()), t.cursor());
            return true;
        case key::withCtrl(key::Insert):
            copy(t);
            return true;
        case CtrlC:
            // Without a selection the key is reported as not handled and left to the caller,
            // unlike Ctrl+Insert.
            if (!t.hasSelection()) return false;
            copy(t);
            return true;
        case CtrlX:
            if (!t.hasSelection()) return false;
            [[fallthrough]];
        case key::shift(key::Delete):
            copy(t);
            if (editable) t.eraseSelection();
            return true;
        case key::shift(key::Insert):
        case CtrlV:
            if (hasBackend()) replaceSelection(memoLineEnds(entry::toU32(backend().clipboard())));
            return true;
        default:
            return false;
    }
}

}  // namespace ui
