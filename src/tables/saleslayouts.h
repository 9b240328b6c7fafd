#pragma once
// The cash sales' own tables: the turnover of every sale and the turnover list's lines.
#include "dbf/structure.h"

namespace veq {

dbf::Structure bvumsatzstruct();  // BVUMSATZ, one row per cash-sale number
dbf::Structure pbvumsstruct();    // PBVUMS, the turnover list's printed lines
dbf::Structure psbvumsstruct();   // PSBVUMS, its one header record: letterhead line and period

}  // namespace veq
