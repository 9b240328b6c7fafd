/*
 * Joins an item number and its index with one blank and takes them apart again.
 */
#include "exchange/itemindex.h"

#include "xb/text.h"

namespace veq::gaeb {

bool indexCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::string withIndex(std::string_view number, std::string_view index) {
    return index.empty() ? std::string(number) : std::string(number) + " " + std::string(index);
}

Indexed indexed(std::string_view ordinal) {
    const std::string s = xb::alltrim(ordinal);
    const std::size_t n = s.size();
    // "01.0010 a" has n = 9: a blank at 7 between "0" and "a" gives "01.0010" and "a".
    if (n >= 3 && s[n - 2] == ' ' && indexCharacter(s[n - 1]) && indexCharacter(s[n - 3])) return {s.substr(0, n - 2), s.substr(n - 1)};
    return {s, {}};
}

}  // namespace veq::gaeb
