#pragma once
// The texts and numbers of a GAEB 90 record: the ordinal number cut into title levels and
// position by the file's mask, the number forms the document lines carry, and the split of
// a long text into the two text fields of a line.
#include <array>
#include <string>
#include <string_view>

namespace veq::gaeb {

// How many characters of the ordinal number belong to title levels 1 to 9, to the
// position and to its index: counted over the mask of record "00" ("1"-"9" a level, "P"
// the position, "I" the index, every other character nothing), and the mask itself, whose
// columns tell what each character of an ordinal number is.
struct Mask {
    std::array<int, 9> level{};
    int position = 0;
    int index = 0;
    std::string columns;
    int levels() const;  // how many title levels the mask has, the deepest one with a column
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

// The characters among the first 9 of a number form that are neither blank nor ".".
std::string titleDigits(std::string_view form);

// An ordinal number read by the mask: each character taken as the mask's column at its
// place names it (a title level, the position, the index), each part trimmed. `lost` are
// the characters standing where the mask has no part: read without them the number would
// be another one.
struct OrdinalParts {
    std::array<std::string, 9> level;
    std::string item, index;
    bool lost = false;
};
OrdinalParts ordinalParts(std::string_view ordinal, const Mask& mask);
// The document's number of a title: its levels joined by "." ("01.02", "1.10.2"), a
// blank level left out.
std::string titleForm(const OrdinalParts& parts);
// The document's number of a position: its title levels and its own number joined by ".",
// its index behind it apart ("01.02.0010", "1.10", "01.0010 a").
std::string positionForm(const OrdinalParts& parts);

}  // namespace veq::gaeb
