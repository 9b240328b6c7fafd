/*
 * Turns a typed value into display text under a picture and answers which characters a template
 * place accepts. A picture is first split into function flags and a template; transform() then
 * picks one formatter by the type of the value. Templates are widened to UTF-32 so that one index
 * is one place, and the result goes back to UTF-8. Numbers are rounded to the decimals of the
 * template before they are laid into it, and the functions for parentheses, blanking and alignment
 * then work on the finished text. The only state read is the century setting, which decides the
 * year of a date when the picture doesn't.
 */
#include "xb/picture.h"

#include <algorithm>
#include <cmath>

#include "xb/number.h"
#include "xb/text.h"

namespace xb {
namespace {

// Ends on malformed input too, since decode() moves `pos` on by at least one byte. One character
// takes at least one byte, so the reserved size is enough.
std::u32string decodeAll(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) out.push_back(decode(s, pos));
    return out;
}

std::string encodeAll(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) append(out, c);
    return out;
}

bool isDigitPlace(char32_t c) { return c == U'9' || c == U'#' || c == U'*' || c == U'$'; }

// Only these capitals are places; a lower-case "x" or "a" in a template is a literal and shows as
// itself.
bool isTextTemplate(char32_t c) {
    switch (c) {
        case U'9': case U'#': case U'A': case U'N': case U'X': case U'!': case U'L': case U'Y': case U'*': case U'$':
            return true;
        default:
            return false;
    }
}

// The blank of a digit place that holds no digit: "*" and "$" templates fill with themselves.
char32_t fillOf(char32_t place) { return place == U'*' || place == U'$' ? place : U' '; }

// Only the first "." is the point, and separators and other literals count on neither side:
// "$9,999.99" has 5 integer places and 2 decimals.
TemplatePlaces placesOf(std::u32string_view mask) {
    const std::size_t point = mask.find(U'.');
    TemplatePlaces t;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (!isDigitPlace(mask[i])) continue;
        if (point == std::u32string_view::npos || i < point) ++t.integers;
        else ++t.decimals;
    }
    return t;
}

// 1234.5 under "999,999.99" becomes "1234.50"; the integer digits go in from the right and the
// decimals from the left, giving "  1,234.50", or "  1.234,50" when european.
std::string numberThroughTemplate(double x, std::u32string_view mask, bool european) {
    const std::size_t point = mask.find(U'.');
    const std::size_t intEnd = point == std::u32string_view::npos ? mask.size() : point;
    const TemplatePlaces places = placesOf(mask);
    const int decimals = places.decimals;
    const auto intPlaces = static_cast<std::size_t>(places.integers);
    const char32_t thousands = european ? U'.' : U',';
    const char32_t decimalMark = european ? U',' : U'.';

    // Starting from a copy keeps the literals where they are and gives `out` and `mask` the same
    // length, so one index serves both.
    std::u32string out(mask);
    const auto overflow = [&] {
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (isDigitPlace(mask[i])) out[i] = U'*';
            else if (mask[i] == U',') out[i] = thousands;
            else if (i == point) out[i] = decimalMark;
        }
        return encodeAll(out);
    };
    // Infinity and NaN have no digits to lay out, so they show as a value that is too wide.
    if (!std::isfinite(x)) return overflow();

    // The sign is taken after rounding: -0.001 with two decimals becomes zero and gets no minus.
    const double r = round(x, decimals);
    const bool negative = r < 0;
    const std::string digits = plain(Number{std::fabs(r), decimals});  // "123.45"
    const std::size_t dot = digits.find('.');
    std::string_view whole = std::string_view(digits).substr(0, dot);
    // `whole` and `fraction` are views into `digits`, which has to outlive them.
    const std::string_view fraction =
        dot == std::string::npos ? std::string_view() : std::string_view(digits).substr(dot + 1);
    // A leading zero gives way when its place is needed for the minus (or there is none).
    if (whole == "0" && intPlaces < (negative ? 2u : 1u)) whole = {};
    // The minus needs a place of its own: -123 under "999" wants four places and shows "***",
    // while -0.5 under "9.99" has given up its zero and shows "-.50".
    if (whole.size() + (negative ? 1 : 0) > intPlaces) return overflow();

    // The integer part, filled from the right.
    std::size_t left = whole.size();
    bool signPending = negative;
    // Runs from the place before the point down to 0; the decrement inside the test keeps the
    // unsigned index from wrapping in the body.
    for (std::size_t i = intEnd; i-- > 0;) {
        const char32_t m = mask[i];
        if (isDigitPlace(m)) {
            if (left > 0) out[i] = static_cast<char32_t>(whole[--left]);
            else if (signPending) out[i] = U'-', signPending = false;
            else out[i] = fillOf(m);
        } else if (m == U',') {
            // A separator shows only while digits remain to its left. Otherwise the minus may
            // stand in its position, so -123 under "9,999" gives " -123", or it takes the fill of
            // the place before it, so 12 under "**,***" gives "****12" without a gap.
            if (left > 0) out[i] = thousands;
            else if (signPending) out[i] = U'-', signPending = false;
            else out[i] = i > 0 ? fillOf(mask[i - 1]) : U' ';
        }
    }
    if (signPending) return overflow();

    // The point and the decimals.
    std::size_t next = 0;
    // plain() gives at most 15 decimals, so further places of a longer template are filled with
    // "0".
    for (std::size_t i = intEnd; i < mask.size(); ++i) {
        if (i == point) out[i] = decimalMark;
        else if (isDigitPlace(mask[i])) out[i] = next < fraction.size() ? static_cast<char32_t>(fraction[next++]) : U'0';
        else if (mask[i] == U',') out[i] = thousands;
    }
    return encodeAll(out);
}

// The template sets the length: text beyond it is dropped and places beyond the text become
// blanks. "12345" under "99.99" gives "12.45", since the point covers the 3, but "12.34" with
// insertLiterals. Characters are not checked against the kind of place here; acceptsChar() does
// that for entry.
std::string textThroughTemplate(std::string_view text, std::u32string_view mask, const Picture& p) {
    std::string out;
    out.reserve(text.size() + mask.size());
    std::size_t pos = 0;
    for (char32_t m : mask) {
        if (!isTextTemplate(m)) {
            append(out, m);
            // Laid over the text, a literal takes the place of the character under it.
            if (!p.insertLiterals && pos < text.size()) decode(text, pos);
            continue;
        }
        char32_t c = pos < text.size() ? decode(text, pos) : U' ';
        // Only text characters are upper-cased; literals were written above as the template has
        // them.
        if (m == U'!' || p.upper) c = upperChar(c);
        append(out, c);
    }
    return out;
}

// The steps build on each other: parentheses need the minus in the text, blanking looks at the
// digits as shown, and alignment comes last so that it moves the finished text.
std::string transformNumber(const Number& n, const Picture& p) {
    std::string out;
    if (p.mask.empty()) {
        out = str(n);
        if (p.european)
            for (char& c : out) c = c == '.' ? ',' : c;
    } else {
        out = numberThroughTemplate(n.value, decodeAll(p.mask), p.european);
    }
    // The minus is looked up in the text as well, because a negative value may have rounded to
    // zero or overflowed to "*", and then it gets no parentheses.
    if (p.parenNegative && n.value < 0) {
        // The minus gives way to parentheses around the digits.
        const std::size_t minus = out.find('-');
        if (minus != std::string::npos) {
            // Blanking the minus frees a position for the opening parenthesis: "  -5.00" becomes "
            // (5.00)", one character longer because of the closing one.
            out[minus] = ' ';
            const std::size_t first = out.find_first_not_of(' ');
            if (first > 0 && first != std::string::npos) out[first - 1] = '(';
            else out.insert(0, 1, '(');
            out.push_back(')');
        }
    }
    // Judged by the digits shown, not by the value, so 0.001 under "@Z 9.99" is blank too.
    // Counting "*" as content keeps an overflow visible, and the blanks keep the width.
    if (p.blankWhenZero && out.find_first_of("123456789*") == std::string::npos) return space(static_cast<long>(len(out)));
    // The blanks taken from the front come back at the end, so the width stays the same.
    if (p.leftAlign) return padr(ltrim(out), static_cast<long>(len(out)));
    return out;
}

std::string transformText(const std::string& text, const Picture& p) {
    std::string out = p.mask.empty() ? (p.upper ? upper(text) : text) : textThroughTemplate(text, decodeAll(p.mask), p);
    if (p.blankWhenZero && rtrim(out).empty()) out = space(static_cast<long>(len(out)));
    // Cuts a longer text but never pads a shorter one; the width is in characters and 0 means no
    // limit.
    if (p.scrollWidth > 0 && len(out) > static_cast<std::size_t>(p.scrollWidth)) out = left(out, p.scrollWidth);
    return out;
}

// The template isn't laid over a date; its length only chooses the year form, so "99.99.9999" with
// 10 characters asks for the century and "99.99.99" does not. `european` overrides both the
// template and the setting, and `dateFormat` leaves the choice to the setting.
std::string transformDate(Date d, const Picture& p) {
    bool century = centurySetting();
    if (p.european) century = false;
    else if (!p.dateFormat && !p.mask.empty()) century = len(p.mask) >= 10;
    // An empty date keeps the width that the chosen year form would take.
    if (d.empty() && p.blankWhenZero) return space(century ? 10 : 8);
    return dtoc(d, century);
}

std::string transformLogical(bool b, const Picture& p) {
    if (p.mask.find('Y') != std::string::npos || p.mask.find('y') != std::string::npos) return b ? "J" : "N";
    return b ? "T" : "F";
}

}  // namespace

// Functions run from "@" to the first blank, in any order and either case: "@S20K 99" gives width
// 20, clearOnFirstKey and the template "99". Without a blank there is no template, so in "@E999"
// the digits are skipped as unknown functions.
Picture Picture::parse(std::string_view picture) {
    Picture p;
    if (picture.empty() || picture[0] != '@') {
        p.mask = std::string(picture);
        return p;
    }
    std::size_t i = 1;
    while (i < picture.size() && picture[i] != ' ') {
        const char c = picture[i++];
        switch (c) {
            case 'E': case 'e': p.european = true; break;
            case '!': p.upper = true; break;
            case 'K': case 'k': p.clearOnFirstKey = true; break;
            case 'Z': case 'z': p.blankWhenZero = true; break;
            case 'B': case 'b': p.leftAlign = true; break;
            case '(': p.parenNegative = true; break;
            case 'R': case 'r': p.insertLiterals = true; break;
            case 'D': case 'd': p.dateFormat = true; break;
            // Recorded only, like clearOnFirstKey: transform() reads neither, so a negative number
            // still shows its minus.
            case 'U': case 'u': p.unsignedNumber = true; break;
            case 'S': case 's': {
                // Stays 0 when no digits follow, which means no width was given.
                int width = 0;
                // A width past any screen is held at a bound rather than overflowing.
                while (i < picture.size() && picture[i] >= '0' && picture[i] <= '9')
                    width = std::min(width * 10 + (picture[i++] - '0'), 99999);
                p.scrollWidth = width;
                break;
            }
            default: break;  // functions that change nothing shown (@A, @X, @C …)
        }
    }
    // One blank is skipped; further ones belong to the template as literals.
    if (i < picture.size()) ++i;  // the blank between the functions and the template
    p.mask = std::string(picture.substr(i));
    return p;
}

// Expects the template alone, as Picture::mask holds it, not a picture with its functions.
TemplatePlaces templatePlaces(std::string_view mask) { return placesOf(decodeAll(mask)); }

// Parses the picture on each call; the overload below takes one already parsed.
std::string transform(const Value& v, std::string_view picture) { return transform(v, Picture::parse(picture)); }

std::string transform(const Value& v, const Picture& picture) {
    switch (v.type()) {
        case Type::Number: return transformNumber(v.num(), picture);
        case Type::Text: return transformText(v.text(), picture);
        case Type::Date: return transformDate(v.date(), picture);
        case Type::Logical: return transformLogical(v.logical(), picture);
        case Type::Nil:
        case Type::Array: break;
    }
    // Nil and arrays have no display form and give an empty text.
    return {};
}

// Judges one character without its position, so a sign passes at any "9". The default also covers
// literals of the template, where every character is accepted.
bool acceptsChar(char32_t t, char32_t c) {
    const bool digit = c >= U'0' && c <= U'9';
    switch (t) {
        case U'9': return digit || c == U'-' || c == U'+';
        case U'#': return digit || c == U'-' || c == U'+' || c == U' ';
        case U'A': return isLetter(c);
        case U'N': return isLetter(c) || digit;
        case U'L': return std::u32string_view(U"TFYNJtfynj").find(c) != std::u32string_view::npos;
        case U'Y': return std::u32string_view(U"YNJynj").find(c) != std::u32string_view::npos;
        default: return true;
    }
}

// Makes an accepted "j" at a "Y" or "L" place a "J". transform() itself upper-cases at "!" places
// or under "@!" only.
char32_t applyTemplateChar(char32_t t, char32_t c) {
    return t == U'!' || t == U'L' || t == U'Y' ? upperChar(c) : c;
}

}  // namespace xb
