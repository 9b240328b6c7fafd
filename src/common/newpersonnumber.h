#pragma once
// The one check of a number a new customer or a new supplier is given: the number is
// free when neither its master (PERSDAT, LIEFDAT) nor anything else that carries such
// numbers (common/numbercarriers.h: for a customer the archive, the jobs, his printouts
// "KA12.PDF", "DSGVO12.PDF"; for a supplier his notes and his printouts
// "Liefererdaten7.PDF", "MBL7.PDF") carries it. A customer or supplier who got a number
// carried so would meet another's jobs, account statements, notes and papers under it.
//
// The paths that give a customer or a supplier such a number, each asking this check
// (the gate person-number-check of scripts/gates.txt fails on a call of the proposal or
// the claims of masters/masterentry.h that does not hand it over):
//   - the proposal of the customer and the supplier entry (masters/pdaterf.cpp
//     startPass, masters/ldaterf.cpp startSupplierPass, through masters/masterentry.h
//     nextFreeNumber: above the highest number the table has given the table holds none);
//   - the entry's move-on past a proposal another workstation took meanwhile, and a
//     number typed for a new customer or supplier (masters/masterentry.cpp
//     claimInOneChange, its table's answer from numberOnFile in the change that appends),
//     refused with what carries it;
//   - the supplier of the firm's own articles "EI", added under the next free number
//     (frame/adrfiko.cpp, findOrClaim);
//   - the reorganisation's renumbering of the later of two customers under one number
//     (maintenance/repeatednumbers.cpp, as maintenance/runsteps.cpp sets it up for
//     PERSDAT);
//   - a customer the job import brings that is new here (maintenance/import.cpp,
//     refused with what carries his number).
// The paths that write a customer under a number they bring keep it and ask the table
// alone (data/numberintable.h): the archive's take-out and move (which compare the
// customer with the one the archive keeps, maintenance/archivedcustomer.h), a restore of
// a master backup.
#include <optional>

#include "data/numberintable.h"

namespace veq {

// The check for one proposal, claim or renumbering of a customer's number: what carries
// `number` beside PERSDAT (common/numbercarriers.h), empty when nothing does. Each
// carrying table is asked through its index only where the engine proves the index to
// match it, else read whole at its first question (an index that misses a record would
// free its number), the read kept while the table stays as it was: made for each
// action, so that another workstation's write since the last one is met.
CarriedBeside freeForNewCustomer();

// The same check of a supplier's number beside LIEFDAT.
CarriedBeside freeForNewSupplier();

// Whether a new record may be given `number`, which its table holds as `onTable`: Free
// there, and nothing `beside` names carries it. A carrier table another program holds
// alone a moment is waited for (common/numbercarriers.h, heldCarrierWaitedFor) and the
// number asked again; nullopt where the user stopped waiting (told). Asked where no
// change of a table others share stands open: the wait may put its question to the user.
std::optional<bool> isFreeForNew(const CarriedBeside& beside, NumberOnFile onTable, double number);

}  // namespace veq
