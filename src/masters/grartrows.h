#pragma once
// The 18 component rows of the group article dialog: their grid (two blocks side by side,
// nine lines), the lookup that turns an entry in a row's article field into an article
// number and supplier code through the article search, the end of the component entry,
// and the check of the rows before they are saved.
#include <array>
#include <string>
#include <vector>

#include "ui/getlist.h"

namespace veq {

inline constexpr int kGroupSlots = 18;

struct GroupRow {
    std::string art = std::string(15, ' ');  // article number (15), blank or "#" for no article
    std::string li = "  ";                   // supplier code (2)
    double menge = 0;
    // The number the row holds since it was read or last looked up: leaving the field
    // with it unchanged looks nothing up, so the supplier chosen before stays.
    std::string settled = std::string(15, ' ');
};
using GroupRows = std::array<GroupRow, kGroupSlots>;

// Appends the headings, the 18 rows with their labels and the three hints to `gl`;
// each article field runs grsuch when left.
void componentGrid(ui::GetList& gl, GroupRows& rows);

// The lookup of a row's article field. Blank, "#" or the number the row already held:
// nothing is looked up. "KD" searches the KD article file, any other entry the article
// master (a number held by several suppliers asks which one). A choice puts its number
// and supplier into the row; no choice (or no KD article file) leaves the row as it was,
// with a message. Always true: the field is accepted.
bool grsuch(GroupRow& row);

// The component entry ends (the last quantity field left, or "Ende"). True.
bool grende();

// The filled rows that the document editor could not expand: number and supplier not in
// the article master (a "KD" row: not in the KD article file), or quantity 0. One line
// per row, naming it; empty when every row is sound.
std::vector<std::string> rowProblems(const GroupRows& rows);

}  // namespace veq
