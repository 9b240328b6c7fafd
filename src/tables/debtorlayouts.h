#pragma once
// The receivables side: the chart of debtor accounts and its printed list, the dunning
// settings, and the print work tables of the dunning letter and the account statement.
#include "dbf/structure.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// DEBKR: the debtor account number and its description.
dbf::Structure debkrstruct();
// PDEB: the accounts of the printed list, with the letterhead line of its pages.
dbf::Structure pdebstruct();

// FAKTFIK1: the dunning defaults (interest rate, days to pay, minimum and usual fee).
dbf::Structure faktfik1struct();
// Its start record: 9.0 % interest, 14 days to pay, a fee of 5.00.
void faktfik1Start(dbf::WorkArea& a);

// PFORD: the receivables a dunning letter or an account statement prints, with what the
// printout computed for each (days overdue, interest, whether it is due).
dbf::Structure pfordstruct();
// PSMAHN: the customer's address and terms, the dunning values and the totals.
dbf::Structure psmahnstruct();

}  // namespace veq
