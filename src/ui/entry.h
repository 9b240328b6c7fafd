#pragma once
// The text of an entry field while it is edited: what it shows for its bound value
// under its picture, which characters it takes where, and the value it gives back.
#include <string>

#include "ui/item.h"

namespace ui::entry {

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
