#pragma once
// The one check of a number a new customer is given without the user typing it: the
// number is free when neither the customer table (PERSDAT) nor a printout named after a
// customer (common/customerprintouts.h, "KA12.PDF", "DSGVO12.PDF") carries it. A
// customer who got a number a printout carries would meet another's account statements
// and personal data under it.
//
// The paths that give a customer such a number, each asking this check:
//   - the proposal of the customer entry (masters/pdaterf.cpp startPass, through
//     masters/masterentry.h nextFreeNumber: above the highest number the table has given
//     the table holds none);
//   - the entry's move-on past a proposal another workstation took meanwhile
//     (masters/masterentry.cpp claimInOneChange, its table's answer from numberOnFile in
//     the change that appends);
//   - the reorganisation's renumbering of the later of two customers under one number
//     (maintenance/repeatednumbers.cpp, as maintenance/runsteps.cpp sets it up for
//     PERSDAT).
// The paths that write a customer under a number they bring keep it and ask the table
// alone (data/numberintable.h): a number the user typed, the job import's customers,
// the archive's take-out and move, a restore of a master backup. Suppliers and jobs
// carry no printout of this kind.
#include "data/numberintable.h"

namespace veq {

// Whether a new customer may be given `number`, which the customer table holds as
// `onTable`: Free there, and no customer printout carries it.
bool freeForNewCustomer(NumberOnFile onTable, double number);

}  // namespace veq
