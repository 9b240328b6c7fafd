#pragma once
// The cash sales' own tables: the turnover of every sale, the receipt's print tables and
// the turnover list's lines.
#include "dbf/structure.h"

namespace veq {

dbf::Structure bvumsatzstruct();  // BVUMSATZ, one row per cash-sale number
dbf::Structure pbvumsstruct();    // PBVUMS, the turnover list's printed lines
dbf::Structure psbvumsstruct();   // PSBVUMS, its one header record: letterhead line and period
dbf::Structure psbvstruct();      // PSBV, the receipt's one header record
dbf::Structure pbvstruct();       // PBV, the receipt's printed lines

}  // namespace veq
