#pragma once
// The one writer of a job's document numbers. A job's invoice and credit note numbers
// and dates (RNR/RDAT, GNR/GDAT) change, and a job's record (VORDAT) is deleted or
// replaced, only through the functions here, outside the print's own draw and
// write-back (print/belegdruck.cpp, print/jobwriteback.cpp: the number the draw gave
// under the counter's lock, its date, or the fields as they were when nothing went out;
// the draw stops where another number would take the place of the job's unbooked one).
// Each keeps a number the job holds for a document that went out, or may have, and that
// no receivable or booking carries (unbookednumbers.h): that document is booked only by
// its reprint under that number, which needs the job as it is. The user is told which
// number stays and why. The gates job-* of scripts/gates.txt fail on a write of those
// fields, a deletion or a replacement of a job's record anywhere else.
#include <string>

#include "jobs/jobrecord.h"
#include "xb/date.h"

namespace dbf {
class WorkArea;
}

namespace veq {

struct DocumentKind;

// Whether `field` is one of the job's fields that carry an invoice's or a credit note's
// number or date (RNR, RDAT, GNR, GDAT).
bool belegnummernfeld(const std::string& field);

// Whether the job in `jobs` (its current record) holds such a number; if so the user is
// told (message `wnr`) that job stays unchanged (`was`: "gelöscht", "ersetzt" …) and what
// to do. The receivables and bookings are opened for it where they are not; where they
// can't be read the job counts as holding one, told so: nothing goes on a guess.
bool auftragHaeltBeleg(const dbf::WorkArea& jobs, const char* wnr, const char* was = "gelöscht");

// Deletes the job's record (the current record of `jobs`, locked by the caller) unless
// the job holds such a number (told, as auftragHaeltBeleg). True when it is deleted.
bool auftragssatzLoeschen(dbf::WorkArea& jobs, const char* wnr, const char* was = "gelöscht");

// Whether the job's record (the current record of `jobs`, locked by the caller) may be
// replaced as a whole, its documents with it (an import, a take-out from the archive):
// not while it holds such a number (told).
bool auftragssatzErsetzbar(const dbf::WorkArea& jobs, const char* wnr);

// The job master dialog's record buffer written into the job's record (the current
// record of `jobs`, locked by the caller), one write. Where the user changed a number or
// date field of a job that holds such a number, those fields keep what the job holds
// (told); so do the number and date of an invoice or credit note that is handed over
// (a receivable or booking carries it: the customer holds that paper, corrected only by
// a credit note). The other fields are written. True when the number fields were
// written as the user left them.
bool auftragsmaskeSchreiben(JobRecord& rec, dbf::WorkArea& jobs, const char* wnr);

// The job's fields of document kind `k` cleared (its letter "N", its number and date
// blank) in its record (the current record of `jobs`, locked by the caller), once its
// document is erased; an invoice's or credit note's number the job holds stays with its
// letter and date (told), and false.
bool auftragsbelegLeeren(dbf::WorkArea& jobs, const DocumentKind& k, const char* wnr);

// The number and date of the invoice (`gutschrift` false) or credit note that a
// receivable or booking carries for the job written into its record (the current record
// of `jobs`, locked by the caller), where the record does not hold them: a restore of an
// older set brought the job back from before that document went out. The job holds the
// document handed over again, so its next print is that document's reprint, never a
// second one for the same work. `gebuchtAm` is the receivable's or booking's date
// (belegbuch.h eigenGebuchtAm): only a number booked as the job's own is written.
void gebuchtenBelegEintragen(dbf::WorkArea& jobs, bool gutschrift, const std::string& nummer,
                             const xb::Date& gebuchtAm);

}  // namespace veq
