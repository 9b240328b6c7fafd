#pragma once
// The document numbers put out since a master backup, kept through its restore: the set
// brings back counters, receivables, bookings, jobs and kept numbers as they stood then,
// while the invoices printed since, handed to DATEV since, lie with the customers and
// the accountant. The restore asks the ledger of document numbers (print/belegbuch.h)
// before it changes anything and again after: every number a store carried before that
// none of the set's tables carries now, and every printout of a document written since
// the set that none carries, was put out since the set. The counters are kept past them
// and past their own stand before the restore, and the summary names them.
#include <string>
#include <vector>

#include "print/belegbuch.h"
#include "print/belegnummer.h"

namespace veq {

// What the restore keeps from before it: the counters and every document the stores carry.
struct NummernVorDerRuecksicherung {
    std::vector<Zaehlerstand> zaehler;
    std::vector<Belegeintrag> belege;
};

// Read before the restore changes anything.
NummernVorDerRuecksicherung nummernVorDerRuecksicherung();

// After the restore from the set in the native folder `sicherung`: the counters kept past
// what was put out since the set, and the summary's lines that say so (none where
// nothing was put out since and no counter moved).
std::vector<std::string> nummernNachDerRuecksicherung(const NummernVorDerRuecksicherung& vorher,
                                                      const std::string& sicherung);

}  // namespace veq
