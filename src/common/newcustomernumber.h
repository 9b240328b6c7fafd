#pragma once
// The one check of a number a new customer is given: the number is free when neither
// the customer table (PERSDAT) nor anything else that carries customer numbers
// (common/numbercarriers.h: the archive, the jobs, a printout named after a customer,
// "KA12.PDF", "DSGVO12.PDF") carries it. A customer who got a number carried so would
// meet another's jobs, account statements and personal data under it.
//
// The paths that give a customer such a number, each asking this check:
//   - the proposal of the customer entry (masters/pdaterf.cpp startPass, through
//     masters/masterentry.h nextFreeNumber: above the highest number the table has given
//     the table holds none);
//   - the entry's move-on past a proposal another workstation took meanwhile, and a
//     number typed for a new customer (masters/masterentry.cpp claimInOneChange, its
//     table's answer from numberOnFile in the change that appends);
//   - the reorganisation's renumbering of the later of two customers under one number
//     (maintenance/repeatednumbers.cpp, as maintenance/runsteps.cpp sets it up for
//     PERSDAT).
// The paths that write a customer under a number they bring keep it and ask the table
// alone (data/numberintable.h): the job import's customers, the archive's take-out and
// move, a restore of a master backup.
#include "data/numberintable.h"

namespace veq {

// The check for one proposal, claim or renumbering: whether a new customer may be given
// `number`, which the customer table holds as `onTable`: Free there, and nothing else
// carries it (common/numbercarriers.h). The carrying tables are opened at its first
// question and closed with it: made for each action, never kept.
FreeForNewRecord freeForNewCustomer();

}  // namespace veq
