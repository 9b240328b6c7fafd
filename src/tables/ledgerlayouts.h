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
// The older open-items hand-over's rows, the customers of a master-data hand-over (with
// the account the run's bookings carry) and its line table, and the invoicing program's
// dunning defaults.
dbf::Structure opos1struct();     // OPOS1
dbf::Structure opos2struct();     // OPOS2
dbf::Structure oposstamstruct();  // OPOSSTAM

// The export settings of a new installation: ";" and "," as separators, the revenue
// accounts 4401 and 4337, dates of six digits.
void faktfik3Start(dbf::WorkArea& a);

// The DATEV settings of a new installation on its appended record: the fiscal year from
// the 1st of January, accounts of four digits, the revenue account for 7 % VAT.
void datevfikStart(dbf::WorkArea& a);

}  // namespace veq
