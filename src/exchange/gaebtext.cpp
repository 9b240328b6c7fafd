/*
 * Turns the fixed columns of a GAEB 90 ordinal number into the dotted numbers of the document, and
 * splits long texts over two fields. A mask string is counted by maskOf, maskedParts cuts an
 * ordinal by its columns, and titleForm or positionForm joins the parts again. Numbers that can't
 * be read exactly, or that come twice, throw Refused with the record's place in front of the
 * message.
 */
#include "exchange/gaebtext.h"

#include "exchange/itemindex.h"
#include "exchange/linewriter.h"
#include "xb/text.h"

namespace veq::gaeb {

Mask maskOf(std::string_view mask) {
    Mask m;
    m.columns = std::string(mask);
    for (char c : mask) {
        // "11PPP0000" gives two columns for level 1 and three for the position; the zeros count
        // for nothing.
        if (c >= '1' && c <= '9') ++m.level[static_cast<std::size_t>(c - '1')];
        else if (c == 'P') ++m.position;
        else if (c == 'I') ++m.index;
    }
    return m;
}

int Mask::levels() const {
    int deepest = 0;
    // The deepest level counts, not how many are used: a mask with columns for levels 1 and 3
    // alone gives 3.
    for (std::size_t k = 0; k < level.size(); ++k)
        if (level[k] > 0) deepest = static_cast<int>(k) + 1;
    return deepest;
}

Split artteile(std::string_view text, long width) {
    if (static_cast<long>(xb::len(text)) <= width) return {std::string(text), {}};
    const std::string head = xb::left(text, width);
    const long blankAt = static_cast<long>(xb::rat(" ", head));
    // The blank at the split is dropped: "Kabel NYM-J 3x1,5" at width 10 finds the blank at 6 and
    // gives "Kabel" and "NYM-J 3x1,5".
    if (blankAt > 0) return {xb::left(head, blankAt - 1), xb::substr(text, blankAt + 1, 80)};
    return {head, xb::substr(text, width + 1, 80)};
}

std::string titleDigits(std::string_view form) {
    std::string out;
    for (char c : xb::left(form, 9))
        if (c != ' ' && c != '.') out += c;
    return out;
}

OrdinalParts ordinalParts(std::string_view ordinal, const Mask& mask) {
    OrdinalParts parts;
    for (std::size_t at = 0; at < ordinal.size(); ++at) {
        const char c = ordinal[at];
        // Places behind the mask's end count as columns without a part, so trailing blanks pass
        // while any other character there sets `lost`.
        const char column = at < mask.columns.size() ? mask.columns[at] : '0';
        if (column >= '1' && column <= '9') parts.level[static_cast<std::size_t>(column - '1')] += c;
        else if (column == 'P') parts.item += c;
        else if (column == 'I') parts.index += c;
        else if (c != ' ') parts.lost = true;
    }
    // Trimmed only after collecting, since blanks must hold their columns while the characters are
    // assigned.
    for (std::string& level : parts.level) level = xb::alltrim(level);
    parts.item = xb::alltrim(parts.item);
    parts.index = xb::alltrim(parts.index);
    return parts;
}

OrdinalParts maskedParts(std::string_view ordinal, const std::optional<Mask>& mask, std::size_t where) {
    if (!mask) throw Refused{lineOf(where) + "die Ordnungszahl steht vor der OZ-Maske (Satz 00)"};
    const OrdinalParts parts = ordinalParts(ordinal, *mask);
    if (parts.lost)
        throw Refused{lineOf(where) + "die Ordnungszahl \"" + std::string(ordinal) + "\" passt nicht zur OZ-Maske \"" +
                      mask->columns + "\""};
    return parts;
}

void ItemNumbers::take(const std::string& number, std::size_t where) {
    // The insert itself tells a repeated number; the comparison is by exact text, so "1.1" and
    // "1.01" are two numbers.
    if (!taken_.insert(number).second)
        throw Refused{lineOf(where) + "die Ordnungszahl " + number + " steht zweimal in der Datei"};
}

std::string titleForm(const OrdinalParts& parts) {
    std::string out;
    for (const std::string& level : parts.level)
        if (!level.empty()) out += (out.empty() ? "" : ".") + level;
    return out;
}

std::string positionForm(const OrdinalParts& parts) {
    const std::string titles = titleForm(parts);
    // The dot stands only between two parts that are both there: an item without titles stays
    // "0010", a title without an item "01".
    const std::string number = titles.empty() || parts.item.empty() ? titles + parts.item : titles + "." + parts.item;
    return withIndex(number, parts.index);
}

}  // namespace veq::gaeb
