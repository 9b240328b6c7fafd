#pragma once
// Opening the document of the current job and kind for the editor.
#include <string>
#include <string_view>

namespace veq {

// The base name of a document table: the kind letter and the job number without
// leading zeros (A1234).
std::string dokumentname(std::string_view vor, double nummer);

// Opens the document of `vor` and `nummerdf` from `uverz` exclusive in work area 8,
// packed with its index rebuilt (an empty one, without keys, left as it is), on its
// first line; puts VORDAT on the job and PERSDAT (order 1) on its customer; work area 9
// is left selected. A missing table is reported (nothing is created) and, like a
// refused open, leaves `esca` set.
void vorerf1();

}  // namespace veq
