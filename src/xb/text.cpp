/*
 * Provides the runtime's string functions over UTF-8, with lengths and positions counted in
 * characters. decode() is the base: charBytes(), len() and advance() measure by it, so a malformed
 * byte counts as one character in all of them. Functions that cut by position first turn character
 * counts into byte offsets and then slice, while searches run on bytes and turn the hit back into
 * a 1-based position. Case changes cover ASCII and Latin-1 letters and keep the byte length. The
 * one shared state is the atomic exact setting.
 */
#include "xb/text.h"

#include <algorithm>
#include <atomic>

namespace xb {
namespace {

// Relaxed access is enough, since the flag stands alone and no other data is published through it.
std::atomic<bool> exactOn{true};

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes taken by the character at `pos` (as decode() reads it).
std::size_t charBytes(std::string_view s, std::size_t pos) {
    // The shortcut for ASCII gives what decode() would. `pos` must lie before the end, because the
    // byte is read unchecked.
    if (static_cast<unsigned char>(s[pos]) < 0x80) return 1;
    std::size_t p = pos;
    decode(s, p);
    return p - pos;
}

// Byte offset of the character `count` characters after byte `pos` (or the end).
std::size_t advance(std::string_view s, std::size_t pos, std::size_t count) {
    // Stops at the end when `count` is too large, which lets callers pass any count. Starting on a
    // character boundary, it also ends on one. The cost grows with the characters passed over.
    while (count > 0 && pos < s.size()) {
        pos += charBytes(s, pos);
        --count;
    }
    return pos;
}

// Characters in the first `bytes` bytes of `s`.
std::size_t charsIn(std::string_view s, std::size_t bytes) { return len(s.substr(0, bytes)); }

void appendFill(std::string& out, char32_t fill, std::size_t count) {
    // An ASCII fill is one byte and can be appended in one go; any other has to be encoded each
    // time.
    if (fill < 0x80) {
        out.append(count, static_cast<char>(fill));
        return;
    }
    for (std::size_t i = 0; i < count; ++i) append(out, fill);
}

// Latin-1 letters sit in the two-byte sequences C3 80 … C3 BE: capitals at 80 … 9E,
// small letters 0x20 above them; × (C3 97) and ÷ (C3 B7) are no letters, ß (C3 9F)
// has no capital of its own and ÿ (C3 BF) none in Latin-1.
bool isSmallLatin1(unsigned char second) { return second >= 0xA0 && second <= 0xBE && second != 0xB7; }
bool isCapitalLatin1(unsigned char second) { return second >= 0x80 && second <= 0x9E && second != 0x97; }

// Capital and small letters differ in bit 0x20, both in ASCII and in the second byte of the
// Latin-1 pairs, so one flip serves both directions: "ä" (C3 A4) becomes "Ä" (C3 84). Other
// characters pass unchanged, as the bytes of longer sequences are never ASCII or C3.
template <bool Upper>
void changeCase(std::string& s) {
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (Upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z')) s[i] = static_cast<char>(c ^ 0x20);
        } else if (c == 0xC3 && i + 1 < n && isContinuation(static_cast<unsigned char>(s[i + 1]))) {
            unsigned char d = static_cast<unsigned char>(s[i + 1]);
            if (Upper ? isSmallLatin1(d) : isCapitalLatin1(d)) s[i + 1] = static_cast<char>(d ^ 0x20);
            // Passes over the second byte, which has been handled with its lead byte.
            ++i;
        }
    }
}

// Only the space is a blank; tabs and line ends survive trimming.
bool isBlank(char c) { return c == ' '; }

}  // namespace

// Reads the character at `pos`, which must lie before the end, and moves `pos` past it. For "ä"
// (C3 A4) the lead byte gives 3 and the next adds six bits: 3 * 64 + 0x24 = 0xE4. Every malformed
// case moves on by one byte only and returns U+FFFD, so loops always progress and a valid
// character right after a bad byte is still found.
char32_t decode(std::string_view s, std::size_t& pos) {
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    std::size_t follow;
    char32_t cp;
    // The smallest code point that needs this many bytes; anything below it was encoded longer
    // than necessary.
    char32_t least;
    if ((c & 0xE0) == 0xC0) {
        follow = 1, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        follow = 2, cp = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        follow = 3, cp = c & 0x07, least = 0x10000;
    } else {
        // A continuation byte without a lead, or a byte from F8 up, can't begin a character.
        ++pos;
        return U'\uFFFD';
    }
    // The sequence is cut off by the end of the text. E2 82 at the end thus reads as two
    // replacement characters, one for each byte.
    if (pos + follow >= s.size()) {
        ++pos;
        return U'\uFFFD';
    }
    for (std::size_t i = 1; i <= follow; ++i) {
        const unsigned char d = static_cast<unsigned char>(s[pos + i]);
        if (!isContinuation(d)) {
            ++pos;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses overlong forms such as C0 80, values past the Unicode range and surrogates, though
    // their bits are well formed.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return U'\uFFFD';
    }
    pos += follow + 1;
    return cp;
}

// The reverse of decode() for valid code points; `c` isn't checked. U+20AC is split into 4, 6 and
// 6 bits and written as E2 82 AC. A replacement character takes three bytes, so text with
// malformed bytes grows when it is decoded and appended again.
void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Counts code points, so a letter followed by a combining mark counts as two. Each call walks the
// whole text.
std::size_t len(std::string_view s) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < s.size()) {
        pos += charBytes(s, pos);
        ++count;
    }
    return count;
}

std::string substr(std::string_view s, long start) {
    // The byte length is at least the character count, so it reaches the end from any start.
    return substr(s, start, static_cast<long>(s.size()));
}

// `start` is 1-based, 0 means the same as 1, and a negative one counts from the end:
// substr("Größe", -2, 1) is "ß". A start before the beginning is held at the first character, one
// past the end gives an empty text.
std::string substr(std::string_view s, long start, long count) {
    if (count <= 0) return {};
    std::size_t first;
    if (start < 0) {
        const std::size_t n = len(s);
        // Negating after the conversion to unsigned is defined even for the smallest long, where
        // -start would overflow.
        const std::size_t back = std::size_t{0} - static_cast<std::size_t>(start);
        first = back >= n ? 0 : n - back;
    } else {
        first = start == 0 ? 0 : static_cast<std::size_t>(start - 1);
    }
    const std::size_t from = advance(s, 0, first);
    if (from >= s.size()) return {};
    const std::size_t to = advance(s, from, static_cast<std::size_t>(count));
    return std::string(s.substr(from, to - from));
}

std::string left(std::string_view s, long count) {
    if (count <= 0) return {};
    return std::string(s.substr(0, advance(s, 0, static_cast<std::size_t>(count))));
}

// Skips the first n - count characters, since UTF-8 is measured from the front here; the check for
// a count of n or more keeps that difference from wrapping.
std::string right(std::string_view s, long count) {
    if (count <= 0) return {};
    const std::size_t n = len(s);
    if (static_cast<std::size_t>(count) >= n) return std::string(s);
    return std::string(s.substr(advance(s, 0, n - static_cast<std::size_t>(count))));
}

namespace {
// Where the text stands in the field; the fill goes to the other side, or to both sides for
// Center.
enum class Align { Left, Right, Center };

// Always gives exactly `width` characters. A longer text keeps its first characters under every
// alignment, including Right. With Center an odd fill goes to the right: "abc" in 6 becomes " abc
// ".
std::string pad(std::string_view s, long width, char32_t fill, Align align) {
    if (width <= 0) return {};
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t end = advance(s, 0, w);
    // At most `w`, because `end` lies no more than `w` characters in; the subtractions below can't
    // wrap.
    const std::size_t n = charsIn(s, end);
    std::string out;
    out.reserve(end + (w - n) * (fill < 0x80 ? 1 : 4));
    const std::size_t missing = w - n;
    const std::size_t before = align == Align::Right ? missing : align == Align::Center ? missing / 2 : 0;
    appendFill(out, fill, before);
    out.append(s.substr(0, end));
    appendFill(out, fill, missing - before);
    return out;
}
}  // namespace

std::string padr(std::string_view s, long width, char32_t fill) { return pad(s, width, fill, Align::Left); }
std::string padl(std::string_view s, long width, char32_t fill) { return pad(s, width, fill, Align::Right); }
std::string padc(std::string_view s, long width, char32_t fill) { return pad(s, width, fill, Align::Center); }

std::string ltrim(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    return std::string(s.substr(i));
}

// Looking at single bytes is enough, as the byte of a space never occurs inside a longer UTF-8
// sequence.
std::string rtrim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && isBlank(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

// The scan from the end stops at `i`, so a text of blanks only gives an empty result.
std::string alltrim(std::string_view s) {
    std::size_t i = 0;
    std::size_t n = s.size();
    while (i < n && isBlank(s[i])) ++i;
    while (n > i && isBlank(s[n - 1])) --n;
    return std::string(s.substr(i, n - i));
}

std::string upperTrim(std::string_view s) { return upper(alltrim(s)); }

// An empty text counts as blank too.
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The 1-based character position of the first hit, 0 for none: "ß" in "Größe" is found at byte 4,
// after three characters, and gives 4. An empty needle gives 0 here, although contains() answers
// true for it.
std::size_t at(std::string_view needle, std::string_view hay) {
    if (needle.empty()) return 0;
    const std::size_t p = hay.find(needle);
    return p == std::string_view::npos ? 0 : charsIn(hay, p) + 1;
}

// Finds the last hit but still counts from the left: "a" in "banana" gives 6.
std::size_t rat(std::string_view needle, std::string_view hay) {
    if (needle.empty()) return 0;
    const std::size_t p = hay.rfind(needle);
    return p == std::string_view::npos ? 0 : charsIn(hay, p) + 1;
}

void upperInPlace(std::string& s) { changeCase<true>(s); }
void lowerInPlace(std::string& s) { changeCase<false>(s); }

std::string upper(std::string_view s) {
    std::string out(s);
    upperInPlace(out);
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    lowerInPlace(out);
    return out;
}

// Follows the same letters as upperInPlace(), on a code point instead of bytes, so both ways of
// upper-casing agree. ß and ÿ stay as they are, and 0xF7 is the division sign.
char32_t upperChar(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    return c;
}

// The capitals end at 0xDE; ß at 0xDF is a small letter already, and 0xD7 is the multiplication
// sign.
char32_t lowerChar(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    return c;
}

// ASCII and Latin-1 only, with ß and ÿ included; a letter such as ő lies outside and counts as
// none.
bool isLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

// Replaces from left to right without looking at replaced text again: strtran("aaa", "aa", "a")
// gives "aa". An empty search text would match without advancing, so the text is returned as it
// is.
std::string strtran(std::string_view s, std::string_view search, std::string_view replace) {
    if (search.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    for (std::size_t p = s.find(search); p != std::string_view::npos; p = s.find(search, from)) {
        out.append(s.substr(from, p - from));
        out.append(replace);
        from = p + search.size();
    }
    out.append(s.substr(from));
    return out;
}

// Replaces `count` characters from the 1-based `start`: stuff("Größe", 4, 1, "ss") is "Grösse". A
// start that is negative or past the end appends, and 0 means the first character.
std::string stuff(std::string_view s, long start, long count, std::string_view insert) {
    const std::size_t n = len(s);
    std::size_t first;  // 0-based character position
    if (start == 0) {
        first = 0;
    } else if (start < 0 || static_cast<std::size_t>(start) > n) {
        first = n;
    } else {
        first = static_cast<std::size_t>(start - 1);
    }
    const std::size_t rest = n - first;
    // A negative count drops everything from `start` on, as does one larger than the rest; 0 only
    // inserts.
    const std::size_t drop = count < 0 || static_cast<std::size_t>(count) > rest ? rest : static_cast<std::size_t>(count);
    const std::size_t from = advance(s, 0, first);
    const std::size_t to = advance(s, from, drop);
    std::string out;
    out.reserve(s.size() + insert.size());
    out.append(s.substr(0, from));
    out.append(insert);
    out.append(s.substr(to));
    return out;
}

std::string space(long count) { return count <= 0 ? std::string() : std::string(static_cast<std::size_t>(count), ' '); }

std::string replicate(std::string_view s, long count) {
    std::string out;
    if (count <= 0) return out;
    out.reserve(s.size() * static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) out.append(s);
    return out;
}

// Looks at the first byte only, so "1a" is true.
bool isdigit(std::string_view s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

// Judges the first character only; a malformed byte decodes to U+FFFD, which is no letter.
bool isalpha(std::string_view s) {
    if (s.empty()) return false;
    std::size_t pos = 0;
    return isLetter(decode(s, pos));
}

// Without `exact` the order of the arguments matters: "Maier" against "Mai" is equal, "Mai"
// against "Maier" is not, and an empty right text equals anything. With `exact`, "ab " and "ab"
// are equal.
int compare(std::string_view a, std::string_view b, bool exact) {
    if (exact) {
        // Trailing blanks of the longer text do not count.
        while (a.size() > b.size() && isBlank(a.back())) a.remove_suffix(1);
        while (b.size() > a.size() && isBlank(b.back())) b.remove_suffix(1);
    } else if (b.size() < a.size()) {
        // Without the exact setting only the length of the right text is compared.
        a = a.substr(0, b.size());
    }
    // Orders by unsigned bytes, which for UTF-8 is code point order: "ä" sorts after "z", not
    // beside "a".
    const int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool eq(std::string_view a, std::string_view b, bool exact) { return compare(a, b, exact) == 0; }

bool contains(std::string_view hay, std::string_view needle) {
    return needle.empty() || hay.find(needle) != std::string_view::npos;
}

// compare() doesn't read this setting itself; its choice comes in as an argument.
bool exactSetting() { return exactOn.load(std::memory_order_relaxed); }
void setExactSetting(bool on) { exactOn.store(on, std::memory_order_relaxed); }

}  // namespace xb

namespace xb {

std::string hexDigits(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * bytes.size());
    // The unsigned type matters: with a signed char a byte from 0x80 up would shift to a negative
    // index. "ö" (C3 B6) gives "c3b6", the high half first.
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace xb
