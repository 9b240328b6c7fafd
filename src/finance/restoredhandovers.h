#pragma once
// The receivables and bookings written since a master backup, kept through its
// restore. The set's copies of FORD and DEBIT hold the rows and marks of its day: a
// document printed since would lose its receivable and its booking though the customer
// holds its paper, a booking a DATEV, DATEV-Online or OPOS run has handed over since
// ("J") would be offered to the next run again, and a correcting booking made since
// would be gone, the next reprint correcting against a sum the accountant does not
// hold. A document printed again since with another amount books its correction
// ("R77/K1") and its receivable takes the new amount: the set's would ask the customer
// what the old paper said. The restore runs holding the hand-over's lock (no run marks
// rows of a DEBIT being replaced), settles first what a run killed on the way left in
// its journal, reads every row of DEBIT and FORD as it stands, and after the tables are
// back puts back every row of a document (its number and kind) the restored table holds
// none of, every booking handed over or correcting over the set's row of its document,
// and the receivable of a document with a correction as it stood over the set's, naming
// each one.
#include <string>
#include <utility>
#include <vector>

#include "print/belegbuch.h"
#include "print/belegnummer.h"
#include "xb/value.h"

namespace veq {

// One booking of DEBIT as it stood before the restore: handed over ("J"), correcting a
// document printed again, or any other.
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

// What DEBIT and FORD held before the restore, and what the restore's end needs besides.
struct UebergabenVorher {
    std::vector<UebergebeneBuchung> buchungen;
    std::vector<Forderungsstand> forderungen;
    std::vector<Zaehlerstand> zaehler;  // the document counters, which the restore keeps from falling below
    std::vector<Belegeintrag> auftraege;  // each job's invoice and credit note number as VORDAT held it
};

// Every booking of DEBIT and every receivable of FORD, read before the restore changes
// anything; `belege` (the ledger's entries read before it) names the documents' own
// bookings and tells a correction.
UebergabenVorher uebergebeneBuchungen(const std::vector<Belegeintrag>& belege);

// What uebergabenBehalten did: the summary's lines naming what it put back (none where
// nothing was handed over since the set), and whether every booking stands as it went
// (not where DEBIT or FORD can't be opened or a row is held elsewhere: told in `zeilen`).
struct UebergabenBehalten {
    std::vector<std::string> zeilen;
    bool ganz = true;
};

// After the restore: every booking of `vorher` of a document (number and kind) DEBIT
// holds no row of put back as a row of its own, and every booking handed over or
// correcting that DEBIT does not hold as it went put back over the set's row of its
// document, as one change; then, as one change of FORD, every receivable of a document
// FORD holds none of, and the receivable of a document with a correction as it stood.
// Done again over tables it has done, it changes nothing.
UebergabenBehalten uebergabenBehalten(const UebergabenVorher& vorher);

}  // namespace veq
