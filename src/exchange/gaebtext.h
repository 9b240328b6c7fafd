#pragma once
// The texts and numbers of a GAEB 90 record: the ordinal number cut into title levels and
// position by the file's mask, the number forms the document lines carry, and the split of
// a long text into the two text fields of a line.
#include <array>
#include <cstddef>
#include <optional>
#include <set>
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
// The parts of the ordinal number of record `where` read by the mask of the file's record
// "00" (none: no such record before it). A number before any mask, or one with
// characters where the mask has no part, refuses the file naming the record.
OrdinalParts maskedParts(std::string_view ordinal, const std::optional<Mask>& mask, std::size_t where);

// The items' numbers of a tender read so far: a number read a second time refuses the
// file naming its record, for a bid would answer two items under it.
class ItemNumbers {
public:
    void take(const std::string& number, std::size_t where);

private:
    std::set<std::string> taken_;
};

// The document's number of a title: its levels joined by "." ("01.02", "1.10.2"), a
// blank level left out.
std::string titleForm(const OrdinalParts& parts);
// The document's number of a position: its title levels and its own number joined by ".",
// its index behind it apart ("01.02.0010", "1.10", "01.0010 a").
std::string positionForm(const OrdinalParts& parts);

}  // namespace veq::gaeb
