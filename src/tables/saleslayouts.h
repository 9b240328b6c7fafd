#pragma once
// The sales' own tables: the turnover of every sale, the receipt's print tables, the
// turnover list's lines and the service form's print tables.
#include "dbf/structure.h"

namespace veq {

dbf::Structure bvumsatzstruct();  // BVUMSATZ, one row per cash-sale number
dbf::Structure pbvumsstruct();    // PBVUMS, the turnover list's printed lines
dbf::Structure psbvumsstruct();   // PSBVUMS, its one header record: letterhead line and period
dbf::Structure psbvstruct();      // PSBV, the receipt's one header record
dbf::Structure pbvstruct();       // PBV, the receipt's printed lines
dbf::Structure pskdformstruct();  // PSKDFORM, the one header record of a service form
dbf::Structure pbriefstruct();    // PBRIEF, the letter lines beside it (left empty by the service forms)

}  // namespace veq
