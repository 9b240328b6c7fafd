#pragma once
// The text of an entry field while it is edited: what it shows for its bound value
// under its picture, which characters it takes where, and the value it gives back.
#include <string>
#include <string_view>
#include <vector>

#include "ui/item.h"

namespace ui::entry {

// The places a number field holds: digits before the decimal mark (a minus takes one
// of them, as the field shows it) and after it.
struct NumberPlaces {
    int integers = 10;
    int decimals = 0;
};
// A field's places: its picture's template, bounded by the width and decimals of what
// it is bound to where that has a fixed width (a record field); without a template the
// bound value's own.
NumberPlaces numberPlaces(const Item& it);
// The places of a value stored `width` wide with `decimals` (width 0: not fixed).
NumberPlaces storedPlaces(int width, int decimals);

// What a typed number stands for, read as a German office types it: the comma is the
// decimal mark, points before a comma group thousands ("1.234,56"), a point without a
// comma is the decimal mark ("1234.56"); a sign may lead, blanks may stand around it,
// and an empty text is 0. `refusal` says why a text is no number, or not one the field
// holds (too many places, a letter, two decimal marks); `value` counts only without one.
struct NumberReading {
    double value = 0;
    std::string refusal;
};
NumberReading readNumber(std::string_view typed, NumberPlaces places);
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
void move(Item& it, int how);
// Where a click at character `pos` puts the cursor: there, or at the end of the text
// (before the padding) when the click lies behind it, so that typing goes on the text.
int clicked(const Item& it, int pos);
// The entry as shown: "*" for every character of a masked entry.
std::string shown(const Item& it);

std::u32string toU32(const std::string& s);
std::string fromU32(const std::u32string& s);

}  // namespace ui::entry
