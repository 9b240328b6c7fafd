#pragma once
// The work tables of the material order lists: the print pair of an order list (its
// header record and its lines) and the line buffer of a UGL order file. Each running
// program keeps them in its own list folder and makes them again when missing.
#include "dbf/structure.h"

namespace veq {

dbf::Structure psbestelstruct();  // PSBESTEL, the header record of one order list
dbf::Structure pbestellstruct();  // PBESTELL, one record per print line
dbf::Structure uglstruct();       // UGL, one record per line of the UGL file

// The width of a UGL file's line: every record is filled with blanks to it.
inline constexpr int kUglZeile = 198;

}  // namespace veq
