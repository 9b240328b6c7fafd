#include "common/memolines.h"

#include "xb/text.h"

namespace veq {

namespace {

// One paragraph (without its line end) as wrapped lines of code points.
void wrapParagraph(const std::u32string& p, std::size_t width, std::size_t tab, std::vector<std::u32string>& out) {
    std::u32string line;
    std::size_t i = 0;
    auto emit = [&] {
        out.push_back(line);
        line.clear();
    };
    while (i < p.size()) {
        if (p[i] == U'\t') {
            const std::size_t to = std::min(width, (line.size() / tab + 1) * tab);
            if (line.size() >= width) emit();
            else line.append(to - line.size(), U' ');
            ++i;
            continue;
        }
        if (p[i] == U' ') {
            if (line.size() >= width) {
                emit();
                ++i;  // the blank at a break goes
                continue;
            }
            line.push_back(U' ');
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < p.size() && p[end] != U' ' && p[end] != U'\t') ++end;
        const std::size_t word = end - i;
        if (line.size() + word <= width) {
            line.append(p, i, word);
            i = end;
        } else if (!line.empty()) {
            emit();  // the word starts the next line
        } else {
            // A word longer than the width is cut at the width.
            line.append(p, i, width);
            i += width;
            emit();
        }
    }
    if (!line.empty() || out.empty()) out.push_back(line);
}

}  // namespace

std::vector<std::string> memoLines(std::string_view text, int width, int tabWidth) {
    const std::size_t w = static_cast<std::size_t>(width < 1 ? 1 : width);
    const std::size_t tab = static_cast<std::size_t>(tabWidth < 1 ? 1 : tabWidth);
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    bool open = false;  // a paragraph has begun and not yet ended
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = xb::decode(text, pos);
        if (c == U'\r') {
            if (pos < text.size() && text[pos] == '\n') ++pos;
            std::vector<std::u32string> part;
            wrapParagraph(paragraph, w, tab, part);
            lines.insert(lines.end(), part.begin(), part.end());
            paragraph.clear();
            open = false;
        } else if (c != U'\n') {
            paragraph.push_back(c);
            open = true;
        }
    }
    if (open) {
        std::vector<std::u32string> part;
        wrapParagraph(paragraph, w, tab, part);
        lines.insert(lines.end(), part.begin(), part.end());
    }
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::u32string& l : lines) {
        std::string s;
        for (char32_t c : l) xb::append(s, c);
        out.push_back(xb::padr(s, width));
    }
    return out;
}

}  // namespace veq
