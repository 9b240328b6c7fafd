#pragma once
// The bookings handed over to the accounting since a master backup, kept handed over
// through its restore. A DATEV, DATEV-Online or OPOS run marks each booking it hands
// over "J" in DEBIT; the set's copy of DEBIT holds the marks of its day, so a booking it
// holds open that a run has handed over since would be offered to the next run again,
// and booked twice. The restore runs holding the hand-over's lock (no run marks rows of
// a DEBIT being replaced), settles first what a run killed on the way left in its
// journal, reads the marks of DEBIT as they stand, and after the tables are back sets
// "J" again on every booking of the set a run handed over since, naming each one.
#include <string>
#include <vector>

#include "print/belegbuch.h"

namespace veq {

// Every booking handed over: among `belege` (the ledger's entries read before the
// restore), those of DEBIT marked "J".
std::vector<Belegeintrag> uebergebeneBuchungen(const std::vector<Belegeintrag>& belege);

// After the restore: every booking of DEBIT that `vorher` names handed over (by its
// number and kind) and that DEBIT holds open now marked "J" again, as one change; the
// summary's lines naming them (none where nothing was handed over since the set).
std::vector<std::string> uebergabenBehalten(const std::vector<Belegeintrag>& vorher);

}  // namespace veq
