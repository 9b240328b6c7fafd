/*
 * Maps the text runs of a laid-out page to rows and columns, sorts them and writes each row as one
 * line. renderText() picks the pages and heads them, renderPageText() does one page and can be
 * used alone. Empty vertical space is not reproduced: only rows that hold a run give a line.
 */
#include "report/text_output.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "xb/text.h"

namespace report {

namespace {
constexpr double kMmPerColumn = 2.0;
}

std::string renderPageText(const Page& page) {
    // Rows keyed by the run's top in half millimetres; within a row, by column, in the
    // order the runs were laid out where they start in the same column.
    struct Placed {
        long row, col;
        const TextRun* run;
    };
    std::vector<Placed> placed;
    placed.reserve(page.texts.size());
    for (const TextRun& t : page.texts) {
        if (t.text.empty()) continue;
        const long width = static_cast<long>(xb::len(t.text));
        // A run at 20 mm starts in column 10. A right-aligned one of 6 characters whose right edge
        // is at 100 mm starts at 50 - 6 = 44.
        long col = std::lround(t.x / kMmPerColumn);
        if (t.align == Align::Right) col = std::lround((t.x + t.w) / kMmPerColumn) - width;
        else if (t.align == Align::Center) col = std::lround((t.x + t.w / 2) / kMmPerColumn) - width / 2;
        // Tops of 10.0 and 10.2 mm both round to row 20, while 10.3 mm gives row 21 and so a line
        // of its own.
        placed.push_back({std::lround(t.y * 2), std::max(0L, col), &t});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    std::string out, line;
    for (std::size_t i = 0; i < placed.size();) {
        line.clear();
        long have = 0;  // the line's characters so far
        const long row = placed[i].row;
        for (; i < placed.size() && placed[i].row == row; ++i) {
            const Placed& p = placed[i];
            if (have < p.col) {
                line.append(static_cast<std::size_t>(p.col - have), ' ');
                have = p.col;
            } else if (!line.empty()) {
                // A run that starts at or before the end of the text so far is moved right behind
                // one blank: with 12 characters written, a run for column 10 lands in column 13.
                line += ' ';
                ++have;
            }
            line += p.run->text;
            have += static_cast<long>(xb::len(p.run->text));
        }
        out += xb::rtrim(line);
        out += '\n';
    }
    return out;
}

std::string renderText(const Document& doc, PageRange range) {
    std::string out;
    // An end of 999 on a document of 3 pages becomes 3; a begin past the end gives an empty text.
    const int last = std::min<int>(range.last, static_cast<int>(doc.pages.size()));
    for (int n = std::max(1, range.first); n <= last; ++n) {
        out += "--- Seite " + std::to_string(n) + " ---\n";
        out += renderPageText(doc.pages[static_cast<std::size_t>(n - 1)]);
    }
    return out;
}

}  // namespace report
