/*
 * Works in two passes: the first gives a column the width its content and header need, the second
 * shares the room left over among the text columns by their character counts. Where the columns
 * already fill the room or exceed it, the widths stay as measured.
 */
#include "ui/qt/columnwidths.h"

#include <algorithm>

#include <QString>

namespace uiqt {

namespace {
// The margins a table cell keeps to both sides of its text.
constexpr int kCellMargin = 10;
}  // namespace

std::vector<int> columnWidths(const std::vector<ui::Column>& columns, const std::vector<xb::Value>& samples,
                              const QFontMetrics& fm, int room) {
    std::vector<int> widths;
    std::vector<int> textChars(columns.size(), 0);
    int used = 0, textTotal = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const ui::Column& col = columns[c];
        const xb::Value sample = c < samples.size() ? samples[c] : xb::Value();
        const int chars = col.charsFor(sample);
        int w = 0;
        if (sample.isNumber() || sample.isDate()) {
            // Digits are the widest characters of a number's text.
            w = fm.horizontalAdvance(QString(chars, QLatin1Char('0')));
        } else {
            w = chars * fm.averageCharWidth();
            textChars[c] = chars;
            textTotal += chars;
        }
        w = std::max(w, fm.horizontalAdvance(QString::fromStdString(col.header))) + kCellMargin;
        widths.push_back(w);
        used += w;
    }
    int spare = room - used;
    if (spare > 0 && textTotal > 0) {
        int given = 0;
        std::size_t last = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!textChars[c]) continue;
            // A spare of 100 over texts of 10 and 20 characters gives 33 and 66, and the last text
            // column then gets the missing 1. The product is formed in long long so that it can't
            // overflow an int.
            const int more = static_cast<int>(static_cast<long long>(spare) * textChars[c] / textTotal);
            widths[c] += more;
            given += more;
            last = c;
        }
        widths[last] += spare - given;  // what the division left over
    }
    return widths;
}

}  // namespace uiqt
