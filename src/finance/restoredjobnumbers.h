#pragma once
// The invoices and credit notes handed over since a master backup, kept in their jobs
// through its restore. The set's job masters (VORDAT) hold each job as it stood then: a
// job invoiced since comes back without its invoice's number and date while the
// receivable and the booking (FORD, DEBIT, kept or restored with it) still carry it for
// that job. Its next print would then draw a second invoice for the same work, billed
// and booked twice. After the tables are back, every job whose record lacks the invoice
// or credit note a receivable or booking carries for it (the ledger, print/belegbuch.h)
// gets that number and date again, through the one writer of a job's numbers
// (jobs/jobnumberwriter.h), as one change of the job masters, each named.
#include <string>
#include <vector>

#include "print/belegbuch.h"

namespace veq {

// After the restore of the job masters: `vorher` the ledger's entries read before the
// restore (a job held then one of the booked numbers of its kind: that one it keeps; a
// job whose record holds now what it held then is left as it is).
// The summary's lines: "Auftrag 10000 behält Rechnung 10000 (gebucht)", or why a job
// could not be given its number back (`ganz` then set false: VORDAT or a job's record
// held elsewhere). Done again over jobs it has done, it changes nothing.
std::vector<std::string> auftragsbelegeBehalten(const std::vector<Belegeintrag>& vorher, bool& ganz);

}  // namespace veq
