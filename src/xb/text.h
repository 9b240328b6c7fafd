#pragma once
// Text helpers of the old runtime over UTF-8 text. Every position and width
// counts characters, never bytes, and positions are 1-based.
#include <string>
#include <string_view>

namespace xb {

std::size_t len(std::string_view s);
// Characters from position `start` (1-based). A start of 0 counts as 1; a negative
// start counts from the end (-1 is the last character) and one before the first
// character counts as 1; a start beyond the end, or a count of 0 or less, gives "".
std::string substr(std::string_view s, long start);
std::string substr(std::string_view s, long start, long count);
std::string left(std::string_view s, long count);
std::string right(std::string_view s, long count);
// Pad (or cut) to `width` characters; a text longer than `width` keeps its first
// `width` characters in all three.
std::string padr(std::string_view s, long width, char32_t fill = U' ');
std::string padl(std::string_view s, long width, char32_t fill = U' ');
std::string padc(std::string_view s, long width, char32_t fill = U' ');
// Trimming removes blanks (" ").
std::string alltrim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);  // also known as trim
// The hard blank (byte 0xFF of code page 850), which the screens put where a blank
// must not be trimmed.
inline const std::string kHardBlank = "\u00A0";
// The text without blanks around it, in upper case.
std::string upperTrim(std::string_view s);
// Whether `s` holds nothing but blanks (the empty text too).
bool blank(std::string_view s);
// Position (1-based, in characters) of `needle` in `hay`; 0 when absent or `needle` is empty.
std::size_t at(std::string_view needle, std::string_view hay);
std::size_t rat(std::string_view needle, std::string_view hay);
// German letters included: ä↔Ä, ö↔Ö, ü↔Ü (and the other Latin-1 letters); ß stays as it is.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// The same in place, for texts that are reused (keys, fields); the byte length stays.
void upperInPlace(std::string& s);
void lowerInPlace(std::string& s);
// One character: a-z and the Latin-1 letters (ä ö ü …); ß and ÿ stay.
char32_t upperChar(char32_t c);
char32_t lowerChar(char32_t c);
// Letters: A-Z, a-z and the Latin-1 letters (umlauts, ß, accented letters).
bool isLetter(char32_t c);
std::string strtran(std::string_view s, std::string_view search, std::string_view replace);
// Replace `count` characters at `start` (1-based) by `insert`. A start of 0 counts as
// 1, a negative start or one beyond the end appends; a negative count, or one
// beyond the end, removes the rest.
std::string stuff(std::string_view s, long start, long count, std::string_view insert);
std::string space(long count);
std::string replicate(std::string_view s, long count);
// Tests on the first character.
bool isdigit(std::string_view s);
bool isalpha(std::string_view s);  // letters include the German umlauts and ß

// Comparisons. With the exact setting on, "=" between texts ignores trailing blanks
// only; with it off, "=" is true when the left text begins with the right one
// (and an empty right text matches everything). "==" always compares exactly.
bool eq(std::string_view a, std::string_view b, bool exact = true);
// Ordering (-1, 0, 1) under the same rules as eq(), for "<", "<=", ">", ">=": with the
// exact setting on, trailing blanks of the longer text do not count; with it off,
// only as many characters of `a` as `b` has are compared. Bytes of UTF-8 order as
// their code points.
int compare(std::string_view a, std::string_view b, bool exact = true);
// Containment ("$"): the empty text is contained in every text.
bool contains(std::string_view hay, std::string_view needle);

// UTF-8 decoding helpers for the layers that walk text themselves.
// Decodes the character at byte `pos`, advances `pos`; an invalid byte yields U+FFFD.
char32_t decode(std::string_view s, std::size_t& pos);
void append(std::string& out, char32_t c);

}  // namespace xb

namespace xb {
// The bytes `bytes` as lower-case hexadecimal digits, two to a byte.
std::string hexDigits(std::string_view bytes);
}  // namespace xb

namespace xb {
// The runtime's exact setting, which "=" between texts follows; on after the start.
bool exactSetting();
void setExactSetting(bool on);
}  // namespace xb
