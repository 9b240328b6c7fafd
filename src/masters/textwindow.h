#pragma once
// The read-only window of the article texts: its lines as static texts in up to three
// columns, under a head line and a rule, with one OK button.
#include <string>
#include <vector>

namespace veq {

struct TextWindow {
    std::string title, helpId, heading;  // window title, help id, head line
    double helpCol = 45, headingRow = 5, ruleRow = 6, firstRow = 8;
    std::string rule;                    // the rule under the head line
    int perColumn = 40;                  // lines per column
    double columns[3] = {5, 50, 95};     // left edges of the columns
    std::string endings[3];              // what each column's lines end with
    double okRow = 42;
};

// Shows `lines` in the window; a window left without OK sets `esca`.
void showTextWindow(const TextWindow& f, const std::vector<std::string>& lines);

}  // namespace veq
