#include "xb/spelling.h"

#include "xb/text.h"

namespace xb {

namespace {

// ä, ö, ü and ß as a keyboard without them writes them, in UTF-8.
constexpr std::pair<std::string_view, std::string_view> kWrittenOut[] = {
    {"\xC3\xA4", "ae"}, {"\xC3\xB6", "oe"}, {"\xC3\xBC", "ue"}, {"\xC3\x9F", "ss"}};

// The e at `i` of a folded text may be missing from a typed one.
bool mayBeLeftOut(std::string_view folded, std::size_t i) {
    if (i == 0 || folded[i] != 'e') return false;
    const char before = folded[i - 1];
    return before == 'a' || before == 'o' || before == 'u';
}

// Whether the typed text is spelled by the stored text from byte `at` on.
bool spelledFrom(std::string_view stored, std::size_t at, std::string_view typed) {
    for (std::size_t t = 0; t < typed.size(); ++at) {
        if (at == stored.size()) return false;
        const bool optional = mayBeLeftOut(stored, at);
        if (stored[at] == typed[t]) {
            // A typed e may also be the stored e after a left-out one ("uee").
            if (optional && spelledFrom(stored, at + 1, typed.substr(t))) return true;
            ++t;
        } else if (!optional) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string foldSpelling(std::string_view s) {
    std::string out = lower(s);
    for (const auto& [letter, written] : kWrittenOut) out = strtran(out, letter, written);
    return out;
}

bool holdsTyped(std::string_view stored, std::string_view typed) {
    if (typed.empty()) return true;
    // A typed text never begins with a left-out e: it begins where its first letter stands.
    for (std::size_t at = stored.find(typed.front()); at != std::string_view::npos; at = stored.find(typed.front(), at + 1))
        if (spelledFrom(stored, at, typed)) return true;
    return false;
}

std::vector<std::string> typedSpellings(std::string_view stored) {
    std::vector<std::size_t> es;
    for (std::size_t i = 0; i < stored.size() && es.size() < kMostVariedEs; ++i)
        if (mayBeLeftOut(stored, i)) es.push_back(i);
    std::vector<std::string> out;
    out.reserve(std::size_t{1} << es.size());
    // Choice c leaves out the e's whose bits it has set; choice 0 is the word itself.
    for (std::size_t c = 0; c < (std::size_t{1} << es.size()); ++c) {
        std::string w;
        w.reserve(stored.size());
        std::size_t next = 0;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            if (next < es.size() && es[next] == i) {
                if (c & (std::size_t{1} << next++)) continue;
            }
            w += stored[i];
        }
        out.push_back(std::move(w));
    }
    return out;
}

}  // namespace xb
