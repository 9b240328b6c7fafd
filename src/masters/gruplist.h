#pragma once
// The list of every group article: one record per group in PGRUPPAR of the list folder
// (its number, minutes, the texts of its own article record and its 18 component
// slots), printed with the form "grliste".
#include <array>
#include <string>

namespace veq {

struct GroupSlot {
    std::string art, li;
    double menge = 0;
};

// Appends one record to PGRUPPAR, open exclusive in the print lines area; the selected
// work area stays as it was.
void pgruplist(const std::string& artsch, const std::string& arttext1, const std::string& arttext2, double grmin,
               const std::array<GroupSlot, 18>& slots);

// PGRUPPAR made anew with one record per group article, left open exclusive in the print
// lines area; false when GRUPPART or PGRUPPAR can't be opened (the opener told the user).
bool gruplistTable();

void gruplist();

}  // namespace veq
