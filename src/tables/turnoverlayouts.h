#pragma once
// The print work tables of the turnover and receivables lists in the list folder: the
// overview's header and lines, and the lines of the invoice number list.
#include "dbf/structure.h"

namespace veq {

// PSUMSATZ: the overview's one header record: range, sort and the two totals.
dbf::Structure psumsatzstruct();
// PUMSATZ: a receivable or a booking of the overview, with net and VAT of its amounts.
dbf::Structure pumsatzstruct();
// PDEBIT: a booking of the invoice number list.
dbf::Structure pdebitstruct();

}  // namespace veq
