#pragma once
// Pictures of the old runtime: "@E 999,999.99", "@!", "@K", "@S20", "@Z", "99.99", "!!XX"; and
// the program's own "@U" of a number whose sign means nothing ("@U 99.9", a VAT rate).
#include <string>
#include <string_view>

#include "xb/value.h"

namespace xb {

// The parsed form of a picture: its function flags and its template.
struct Picture {
    bool european = false;     // @E: decimal comma, point as thousands separator; dates TT.MM.JJ
    bool upper = false;        // @!: every character upper-cased
    bool clearOnFirstKey = false;  // @K
    bool blankWhenZero = false;    // @Z
    bool leftAlign = false;        // @B
    bool parenNegative = false;    // @(
    bool insertLiterals = false;   // @R: template literals are inserted, not laid over the text
    bool dateFormat = false;       // @D: a date in the runtime's date format
    bool unsignedNumber = false;   // @U: a number whose sign means nothing (a rate, a period, a count, a price)
    int scrollWidth = 0;           // @S<n>: shown width, 0 when not given
    std::string mask;              // the template after the functions

    static Picture parse(std::string_view picture);
};

// transform(value, picture): the text the old runtime shows for a value under a picture.
// Numbers: "9" and "#" are digit places, "." the decimal point, "," a thousands separator
// shown only between digits; the value is rounded to the decimals of the template and a
// minus stands before the first digit. A value too wide for the template shows "*" in
// every digit place (the separators stay). Without a template a number shows as str().
// Texts: "!" upper-cases, other template letters take the text's character, literals
// replace it (or are inserted under @R). Dates: dtoc(); "@E" without century.
// Logicals: "T"/"F", under the template "Y" "J"/"N".
std::string transform(const Value& v, std::string_view picture);
std::string transform(const Value& v, const Picture& picture);

// The digit places of a number's template ("9", "#", "*", "$") before its point and
// after it: "9,999.99" has 4 and 2. A template without digit places has none.
struct TemplatePlaces {
    int integers = 0;
    int decimals = 0;
    bool any() const { return integers + decimals > 0; }
};
TemplatePlaces templatePlaces(std::string_view mask);

// Entry through a template: whether character `c` may stand at template character `t`
// ("9" digits and sign, "A" letters, "N" letters and digits, "X" and other anything,
// "!" anything, upper-cased), and what it becomes there.
bool acceptsChar(char32_t t, char32_t c);
char32_t applyTemplateChar(char32_t t, char32_t c);

}  // namespace xb
