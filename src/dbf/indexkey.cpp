/*
 * Turns typed values into index keys and numeric keys back into numbers, keeping no state between
 * calls. encodeKey picks the conversion by type and hands numbers to encodeNumberKey, whose digit
 * complement decodeNumberKey reverses. keyWidth measures text after the same code page conversion
 * encodeKey makes, so both count the same bytes.
 */
#include "dbf/indexkey.h"

#include <algorithm>

#include "dbf/error.h"
#include "xb/codepage.h"
#include "xb/date.h"
#include "xb/number.h"

namespace dbf {

namespace {
// Digits of a negative number move below "0" in reverse order ("0" -> ",", "9" -> "#"),
// so that a larger magnitude sorts first and every negative key before every other.
constexpr char negDigit(char c) { return static_cast<char>('0' - (c - '0') - 4); }
}  // namespace

std::string encodeNumberKey(double x, int keyLen, int keyDec) {
    if (xb::round(x, keyDec) == 0) x = 0;  // no "negative zero" key
    std::string s = xb::str(x, keyLen, keyDec);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') s[i++] = '0';
    if (i < s.size() && s[i] == '-') {
        // The sign's place becomes a zero first, so that it is complemented with the digits: -12
        // in width 5 goes from "  -12" through "00012" to ",,,+*".
        s[i] = '0';
        for (char& c : s)
            if (c >= '0' && c <= '9') c = negDigit(c);
    }
    return s;
}

double decodeNumberKey(std::string_view key) {
    std::string s(key);
    // No minus sign is stored: a character from "#" to "," marks a negative key, as digits and the
    // decimal point lie above that range.
    bool negative = std::any_of(s.begin(), s.end(), [](char c) { return c >= '#' && c <= ','; });
    if (negative)
        for (char& c : s)
            if (c >= '#' && c <= ',') c = static_cast<char>('0' + (',' - c));
    double v = xb::val(s).value;
    return negative ? -v : v;
}

std::string encodeKey(const xb::Value& v, int keyLen, int keyDec) {
    std::string k;
    switch (v.type()) {
    case xb::Type::Text:
        k = xb::fromUtf8(v.text(), xb::CodePage::CP850);
        break;
    case xb::Type::Number:
        return encodeNumberKey(v.number(), keyLen, keyDec);
    case xb::Type::Date:
        k = xb::dtos(v.date());
        break;
    case xb::Type::Logical:
        k = v.logical() ? "T" : "F";
        break;
    default:
        throw Error("", std::string("a value of type ") + v.typeCode() + " can't be an index key");
    }
    // Numbers returned earlier, already laid out; a negative keyLen gives an empty key, not a huge
    // size.
    k.resize(std::max(keyLen, 0), ' ');
    return k;
}

int keyWidth(const xb::Value& v, int* keyDec) {
    if (keyDec) *keyDec = 0;
    switch (v.type()) {
    case xb::Type::Text:
        return static_cast<int>(xb::fromUtf8(v.text(), xb::CodePage::CP850).size());
    case xb::Type::Number: {
        int dec = std::clamp(v.scale(), 0, 15);
        if (keyDec) *keyDec = dec;
        // One more for the decimal point: scale 2 gives 13.
        return dec > 0 ? 10 + dec + 1 : 10;
    }
    case xb::Type::Date:
        return 8;
    case xb::Type::Logical:
        return 1;
    default:
        throw Error("", std::string("a value of type ") + v.typeCode() + " can't be an index key");
    }
}

}  // namespace dbf
