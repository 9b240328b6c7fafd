#include "wordindex/protocol.h"

#include <xapian.h>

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
        parts.push_back(unescape(joined.substr(start, slash == std::string_view::npos ? slash : slash - start)));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    auto finish = [&] {
        if (!word.empty()) out.push_back(std::move(word));
        word.clear();
    };
    for (Xapian::Utf8Iterator it(text.data(), text.size()); it != Xapian::Utf8Iterator(); ++it) {
        unsigned ch = *it;
        if (!isWordCharacter(ch)) {
            finish();
            continue;
        }
        std::string one;
        Xapian::Unicode::append_utf8(one, Xapian::Unicode::tolower(ch));
        if (word.size() + one.size() <= kMaxWordBytes) word += one;
    }
    finish();
    return out;
}

}  // namespace wordindex
