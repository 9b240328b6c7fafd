#pragma once
// The rule "a job that holds a number no receivable or booking carries stays": a
// document went out, or may have, under that number (an invoice's or a credit note's
// number in the job, RNR/GNR, drawn and not handed over; a partial invoice's reservation
// in TEILZAHL), and it is booked only by its reprint under that number, which needs the
// job. The ways a job or its documents leave, each asking it first:
// - "Löschungen Auftragsstammdaten" (vdatdel): the job's record;
// - "Löschen Auftragsdateien" (vordele): the document tables, the numbers in the job
//   (RNR/RDAT, GNR/GDAT) and the offered deletion of the job's record;
// - "Einlagerung in Archiv" (ARCHIVERF): the jobs chosen, moved to the archive.
// Whether a receivable or a booking carries a number is the ledger's answer
// (print/belegbuch.h, belegVerbucht), which opens what it reads.

namespace dbf {
class WorkArea;
}

namespace veq {

// Whether the job in `jobs` (current record) holds such a number (a document that went
// out, or may have, under it: "Rechnung 10000", "Teilrechnung 10001"); if so the user is
// told (message `wnr`) that job `x` stays (`was`: "gelöscht", "archiviert" not) and what
// to do: print it again under its number, or, for a partial invoice printed at another
// workstation right now, wait until that print has ended.
bool behaeltUngebuchtenBeleg(double x, const dbf::WorkArea& jobs, const char* wnr, const char* was = "gelöscht");

}  // namespace veq
