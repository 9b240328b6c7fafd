#pragma once
// The stored fields of the receivables and the bookings that the invoicing hands over.
#include "dbf/structure.h"

namespace dbf {
class WorkArea;
}

namespace veq {

dbf::Structure fordstruct();   // FORD
dbf::Structure debitstruct();  // DEBIT
dbf::Structure teilzahlstruct();  // TEILZAHL

// The accounting export: the invoicing program's export settings (one record), the
// DATEV settings the booking batch's header needs (one record), the booking work table
// and the line table of a run.
dbf::Structure faktfik3struct();  // FAKTFIK3
dbf::Structure datevfikstruct();  // DATEVFIK
dbf::Structure datevstruct();     // DATEV, and its copy OPOSCONT
dbf::Structure oposstruct();      // OPOS

// The DATEV settings of a new installation on its appended record: the fiscal year from
// the 1st of January, accounts of four digits, the revenue account for 7 % VAT.
void datevfikStart(dbf::WorkArea& a);

}  // namespace veq
