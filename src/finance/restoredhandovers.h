#pragma once
// The bookings handed over to the accounting since a master backup, kept handed over
// through its restore. A DATEV, DATEV-Online or OPOS run marks each booking it hands
// over "J" in DEBIT; the set's copy of DEBIT holds the rows and marks of its day, so a
// booking it holds open that a run has handed over since would be offered to the next
// run again, and a correcting booking made and handed over since would be gone, the next
// reprint correcting against a sum the accountant does not hold. A document printed
// again since with another amount books its correction ("R77/K1") and its receivable
// takes the new amount: the set's would ask the customer what the old paper said. The
// restore runs
// holding the hand-over's lock (no run marks rows of a DEBIT being replaced), settles
// first what a run killed on the way left in its journal, reads the rows of DEBIT
// handed over and the corrections as they stand, and after the tables are back puts
// every one of them back as it went: the set's row of its number and kind where the set
// holds one, else a row of its own, naming each one; the receivable of a document with a
// correction is put back as it stood over the set's.
#include <string>
#include <utility>
#include <vector>

#include "print/belegbuch.h"
#include "print/belegnummer.h"
#include "xb/value.h"

namespace veq {

// One booking of DEBIT handed over ("J") or correcting a document printed again, as it
// stood before the restore.
struct UebergebeneBuchung {
    std::string nummer;  // RNR, trimmed
    std::string art;     // ART, trimmed
    std::vector<std::pair<std::string, xb::Value>> felder;  // every field of the row
    std::string text;    // how the summary names it
    bool berichtigung = false;  // a correction of a document printed again, whatever its mark
};

// One receivable of FORD as it stood before the restore.
struct Forderungsstand {
    std::string nummer;  // RNR, trimmed
    std::vector<std::pair<std::string, xb::Value>> felder;
};

// What was handed over before the restore: the bookings, and the receivables of the
// documents they book.
struct UebergabenVorher {
    std::vector<UebergebeneBuchung> buchungen;
    std::vector<Forderungsstand> forderungen;
    std::vector<Zaehlerstand> zaehler;  // the document counters, which the restore keeps from falling below
};

// Every booking of DEBIT handed over and its document's receivable, read before the
// restore changes anything; `belege` (the ledger's entries read before it) names the
// documents' own bookings.
UebergabenVorher uebergebeneBuchungen(const std::vector<Belegeintrag>& belege);

// What uebergabenBehalten did: the summary's lines naming what it put back (none where
// nothing was handed over since the set), and whether every booking stands as it went
// (not where DEBIT or FORD can't be opened or a row is held elsewhere: told in `zeilen`).
struct UebergabenBehalten {
    std::vector<std::string> zeilen;
    bool ganz = true;
};

// After the restore: every booking of `vorher` that DEBIT does not hold as it went put
// back with its mark "J", as one change: over the row of its number and kind the set
// brought back, else as a row of its own; then the receivable of each document a booking
// was put back of that the set holds no receivable of, as it stood before. Done again
// over tables it has done, it changes nothing.
UebergabenBehalten uebergabenBehalten(const UebergabenVorher& vorher);

}  // namespace veq
