#pragma once
// An item's index as a tender gives it beside the item's number (the alternative "a"
// beside its base "0010", both under number 0010), kept apart from the number in the
// document's ordinal number from reading to writing: behind the number, parted by one
// blank ("01.0010 a"). An ordinal number without that ending carries no index, so a
// number typed in the editor, one of a tender without indexes and one stored before
// indexes were kept apart all stand whole as the item's own number.
#include <string>
#include <string_view>

namespace veq::gaeb {

// A character an index may be: a letter, a digit or "_".
bool indexCharacter(char c);

// The document's ordinal number of `number` with `index` (none when empty).
std::string withIndex(std::string_view number, std::string_view index);

// An ordinal number (trimmed) and the index it carries, empty when none.
struct Indexed {
    std::string number;
    std::string index;
};
Indexed indexed(std::string_view ordinal);

}  // namespace veq::gaeb
