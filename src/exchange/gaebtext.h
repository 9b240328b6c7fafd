#pragma once
// The texts and numbers of a GAEB 90 record: the ordinal number cut into title levels and
// position by the file's mask, the number forms the document lines carry, and the split of
// a long text into the two text fields of a line.
#include <array>
#include <string>
#include <string_view>

namespace veq::gaeb {

// How many characters of the ordinal number belong to title levels 1 to 9 and to the
// position: counted over the mask of record "00" ("1"-"9" a level, "P" the position,
// every other character nothing).
struct Mask {
    std::array<int, 9> level{};
    int position = 0;
};
Mask maskOf(std::string_view mask);

// The printed ordinal number: each non-blank level part trimmed and followed by ".", then
// the non-blank position part trimmed (01.02.0030; a title gives 01.02.).
std::string ordlese(std::string_view ordinal, const Mask& mask);

// A text split at `width`: the first line up to the last blank within the width (the
// first `width` characters when there is none), the rest behind it, at most 80
// characters. A text that fits is the first line whole with an empty rest.
struct Split {
    std::string first, rest;
};
Split artteile(std::string_view text, long width);

// The number form of a 4-character title number ("0101" gives "01.01", " 1 2" gives "1.2").
std::string titleNumber(std::string_view t);
// The characters among the first 9 of a number form that are neither blank nor ".".
std::string titleDigits(std::string_view form);
// The number form of a position's title part `p` (the level widths `w` summed) and
// position part `q`; `titled` tells whether it carries its title's digits.
struct PositionNumber {
    std::string form;
    bool titled = false;
};
PositionNumber positionNumber(std::string_view p, std::string_view q, int w);
// The number form of a title end: levels 1 to 5 of the ordinal number joined by ".".
std::string titleEndNumber(std::string_view ordinal, const Mask& mask);

}  // namespace veq::gaeb
