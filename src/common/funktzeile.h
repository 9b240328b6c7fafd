#pragma once
// A row of key captions in a dialog being built.
#include <string>
#include <vector>

#include "ui/getlist.h"

namespace veq {

// Clears row `zeile` with a text of 101 blanks, then lays the first `n` labels side by
// side from column `spalte`, each `laenge` characters wide, one column apart.
bool funktzeile(ui::GetList& GetList, double zeile, double spalte, int laenge, int n,
                const std::vector<std::string>& labels);

}  // namespace veq
