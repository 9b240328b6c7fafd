#pragma once
// The text of an entry field while it is edited: what it shows for its bound value
// under its picture, which characters it takes where, and the value it gives back.
#include <string>
#include <string_view>
#include <vector>

#include "ui/item.h"

namespace ui::entry {

// The places a number field holds: digits before the decimal mark (a minus takes one
// of them, as the field shows it) and after it; and whether a minus means anything in it
// (a discount, a correction does; a rate, a period, a count, a price does not: "@U").
struct NumberPlaces {
    int integers = 10;
    int decimals = 0;
    bool signed_ = true;
};
// A field's places: its picture's template, bounded by the width and decimals of what
// it is bound to where that has a fixed width (a record field); without a template the
// bound value's own.
NumberPlaces numberPlaces(const Item& it);
// The places of a value stored `width` wide with `decimals` (width 0: not fixed).
NumberPlaces storedPlaces(int width, int decimals);

// What a typed number stands for, read as a German office types it: the comma is the
// decimal mark, points before a comma group thousands ("1.234,56"), and so do points
// each followed by three digits without a comma ("1.500", "1.234.567"); a single point
// before one, two or four and more digits is the decimal mark ("12.5", "1234.56"), one
// before three digits that follow no first group ("0.500") is refused as unclear. A sign
// may lead where the field takes one, blanks may stand around it, and an empty text is
// 0. `refusal` says why a text is no number, or not one the field holds (too many
// places, a letter, two decimal marks, a minus); `value` counts only without one.
struct NumberReading {
    double value = 0;
    std::string refusal;
};
NumberReading readNumber(std::string_view typed, NumberPlaces places);
// A number typed into a text field that takes a number or a word (a customer's, a
// supplier's, a job's or a form's number, or a name to search by): the number
// readNumber reads where the text is a whole number ("1.000" is 1000); else what its
// leading digits say, as such a field has always taken them ("12AB" is 12, a name 0).
double typedWholeNumber(std::string_view typed);
// The message lines of a refused reading: why, and how a number is typed.
std::vector<std::string> refusalLines(const NumberReading& r);

// Why the field's entry as it stands can't become its value: the message lines that
// say so, or none. A number is read as readNumber reads it; a date must be a day of
// the calendar or be emptied.
std::vector<std::string> refusal(const Item& it);

// The entry text for the field's bound value.
std::string format(const Item& it);
// The value the entry text stands for, of the bound value's type.
xb::Value parse(const Item& it);
// Whether character position `pos` (0-based) of the entry can be typed over.
bool editable(const Item& it, int pos);
// Types `c` at the cursor (over what stands there) when the field takes it there;
// answers whether it did.
bool type(Item& it, char32_t c);
// Removes the character before the cursor (backspace) or at it (delete).
void erase(Item& it, bool before);
// Moves the cursor over the editable positions: -1/1 a character, -2 the start, 2 the end.
// A field moved into by the arrow keys is edited there; Home before any typing keeps the
// field's text to be replaced by the next key, as it is when the field is entered.
void move(Item& it, int how);
// Where a click at character `pos` puts the cursor: there, or at the end of the text
// (before the padding) when the click lies behind it, so that typing goes on the text.
int clicked(const Item& it, int pos);
// A click at character `pos` of the field that has the focus: the cursor goes where
// `clicked` says; a click at the start (before what the field shows) is taken as Home.
void click(Item& it, int pos);
// The entry as shown: "*" for every character of a masked entry.
std::string shown(const Item& it);

std::u32string toU32(const std::string& s);
std::string fromU32(const std::u32string& s);

}  // namespace ui::entry
