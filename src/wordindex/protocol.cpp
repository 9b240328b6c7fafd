/*
 * Turns field values into text that can travel inside a command and back, and breaks running text
 * into words for the index. escapeValue leaves no raw backslash in a value, so splitValues can cut
 * a joined text at its backslashes first and then undo the escapes part by part. indexWords starts
 * from the folded and shortened result of words and adds further spellings and inner decimal
 * numbers. Nothing is kept between calls.
 */
#include "wordindex/protocol.h"

#include <xapian.h>

#include <algorithm>

#include "xb/spelling.h"

namespace wordindex {

std::string escapeValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\')
            out += "%5C";
        else if (c == '%')
            out += "%25";
        else
            out += c;
    }
    return out;
}

namespace {

// Undoes the two sequences escapeValue writes (the C in either case) and leaves other percent
// signs as they are. The scan goes on behind what it has undone: a value "%5C" travels as "%255C",
// and the "5C" left after "%25" is not taken for an escape.
std::string unescape(std::string_view part) {
    std::string out;
    out.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i] == '%' && i + 2 < part.size()) {
            char a = part[i + 1], b = static_cast<char>(part[i + 2] | 0x20);
            if (a == '5' && b == 'c') {
                out += '\\';
                i += 2;
                continue;
            }
            if (a == '2' && b == '5') {
                out += '%';
                i += 2;
                continue;
            }
        }
        out += part[i];
    }
    return out;
}

// Marks count as part of a word, so a letter followed by a combining accent is not torn from it.
// Other number characters end a word: "m²" gives "m".
bool isWordCharacter(unsigned ch) {
    using namespace Xapian::Unicode;
    switch (get_category(ch)) {
    case UPPERCASE_LETTER:
    case LOWERCASE_LETTER:
    case TITLECASE_LETTER:
    case MODIFIER_LETTER:
    case OTHER_LETTER:
    case NON_SPACING_MARK:
    case ENCLOSING_MARK:
    case COMBINING_SPACING_MARK:
    case DECIMAL_DIGIT_NUMBER: return true;
    default: return false;
    }
}

}  // namespace

std::vector<std::string> splitValues(std::string_view joined) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = joined.find('\\', start);
        // Empty parts are kept, so a part's position still tells which value it is; an empty text
        // gives one empty part.
        parts.push_back(unescape(joined.substr(start, slash == std::string_view::npos ? slash : slash - start)));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

namespace {

bool isDigit(unsigned ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

std::vector<std::string> words(std::string_view text) {
    std::vector<unsigned> chars;
    for (Xapian::Utf8Iterator it(text.data(), text.size()); it != Xapian::Utf8Iterator(); ++it) chars.push_back(*it);
    std::vector<std::string> out;
    std::string word;
    // German spelling folded as every search folds it, then kept to kMaxWordBytes on a
    // whole character.
    auto finish = [&] {
        if (!word.empty()) {
            std::string folded = xb::foldSpelling(word);
            // The cut comes after folding, so the limit holds for the folded form. If byte 64
            // continues a character begun at byte 63, keep steps back to 63 and that character is
            // dropped whole.
            std::size_t keep = std::min(folded.size(), kMaxWordBytes);
            if (keep < folded.size())
                while (keep > 0 && (static_cast<unsigned char>(folded[keep]) & 0xC0) == 0x80) --keep;
            folded.resize(keep);
            out.push_back(std::move(folded));
        }
        word.clear();
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const unsigned ch = chars[i];
        // A decimal comma or point between two digits belongs to its number.
        const bool inNumber = (ch == ',' || ch == '.') && i > 0 && i + 1 < chars.size() && isDigit(chars[i - 1]) &&
                              isDigit(chars[i + 1]) && !word.empty();
        if (!inNumber && !isWordCharacter(ch)) {
            finish();
            continue;
        }
        Xapian::Unicode::append_utf8(word, Xapian::Unicode::tolower(ch));
    }
    finish();
    return out;
}

std::vector<std::string> indexWords(std::string_view text) {
    const std::vector<std::string> whole = words(text);
    std::vector<std::string> out;
    for (const std::string& word : whole)
        for (std::string& spelling : xb::typedSpellings(word)) out.push_back(std::move(spelling));
    for (const std::string& word : whole) {
        // Each decimal number that follows a letter within the word: "1,5" of "3x1,5".
        for (std::size_t i = 1; i < word.size(); ++i) {
            // A number starts at a digit that follows no other digit. In "3x1,5" the scan from the
            // 1 adds "1,5"; the scan from the 5 meets no separator and adds nothing, just as "x15"
            // adds no "15".
            if (!isDigit(static_cast<unsigned char>(word[i])) || isDigit(static_cast<unsigned char>(word[i - 1])))
                continue;
            std::size_t end = i;
            bool decimal = false;
            while (end < word.size()) {
                const char c = word[end];
                if (isDigit(static_cast<unsigned char>(c))) {
                    ++end;
                } else if ((c == ',' || c == '.') && end + 1 < word.size() &&
                           isDigit(static_cast<unsigned char>(word[end + 1]))) {
                    decimal = true;
                    ++end;
                } else {
                    break;
                }
            }
            if (decimal) out.push_back(word.substr(i, end - i));
        }
    }
    return out;
}

}  // namespace wordindex
