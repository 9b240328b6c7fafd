#pragma once
// The road every invoice-type printout (invoice, credit note, immediate and partial
// invoice) takes once its dialogs are confirmed: the amount checked and the number drawn
// before anything is printed, and after the print pass either the number given back
// (no output) or the hand-over to receivables and bookings, the document's status,
// number and date in the job and the stock.
//
// Every table such a print writes from its number on, each under the print's give-up
// (a lock held elsewhere asks, and refused it gives up the hand-over, never the program):
//   FIKONST1   the counter, at the draw and when the number goes back (belegnummer.cpp);
//   VORDAT     the job taking the number at the draw, and at the write-back its turnover,
//              invoice date, status, number and date as one change (JobWriteBack);
//   FORD       the receivable,
//   DEBIT      the booking and a final invoice's taking back of its partial invoices,
//   TEILZAHL   a partial invoice's payment record: its reservation without an amount at
//              the draw (teilzahl.cpp), its record held locked by the print until its
//              hand-over or take-back (TeilzahlungsHaltung), then these three as one
//              change (SORECH3);
//   SORECH.NR  an immediate invoice's number kept at the draw, let go at its booking or
//              when the number goes back (sofortnummer.cpp; a file, no table);
//   the accounting program's import table (named by BUCHFIKO): a new receivable's record,
//              in that change (SORECH3);
//   ARTIKEL    the stock, booked as changes onto the stock each article holds under its
//              lock; an article held elsewhere asks, and given up it is named (aktbestand).
// A refusal at FORD, DEBIT, TEILZAHL or the import table writes none of them, and the
// job (its number field, its date blank) or the partial invoice's reservation keeps the
// number, so that
// the next print of the job proposes it and books it; so does a refusal at the job's
// write-back after the booking. The immediate invoice has no job and no such record:
// its number is kept beside its work table SORECH from the draw until its booking
// (sofortnummer.h), for its customer's next immediate invoice to propose and book.
#include <functional>
#include <optional>
#include <string>

#include "print/anmaske1.h"
#include "print/anmaske30.h"
#include "print/belegnummer.h"
#include "print/passvars.h"
#include "print/printkit.h"
#include "xb/date.h"

namespace veq {

struct Beleg {
    Belegart art = Belegart::Rechnung;
    int rkreis = 1;                 // invoice circle
    std::string trnr = "AR";        // type code in receivables and bookings
    std::string annummer;           // the number as the dialog left it
    bool vorschlagBehalten = false; // the counter's proposal was kept
    bool eigeneNummerBehalten = false; // the document's own number proposed (drawn, not handed over) was kept
    double vorgang = 0;             // the job; 0 when the document has none
    xb::Date datum;                 // document date
    std::string datumsfeld = "Rechnungsdatum";  // the caption of the dialog's date field
    // The job's status, number and date fields; empty when the document writes none.
    std::string statusFeld, nummerFeld, datumFeld;
    bool negiert = false;           // a credit note: the receivable and booking are negative
    std::string al_adr1;            // booking text: the customer's first address line
    CashDiscount terms;             // due date and cash-discount terms
    double ustzdf = 0;              // VAT rate of the document
    const char* rechart = "R";      // stock: "R" leaves, "G" returns; nullptr: none booked
    // The invoice's reverse-charge choice (J/N) kept in its job, beside whether it charged
    // VAT (`ustzdf` not 0); blank: the document keeps neither.
    std::string reverseCharge;
    // A partial invoice: the text of its payment record in TEILZAHL, written with its booking.
    std::optional<std::string> teilzahlungstext;
    std::string kunde;              // an immediate invoice ("SR"): its customer, whose number is kept for it
};

// The header record of a printed document: the letterhead copied, the print work tables
// emptied, address, letterhead lines, the document's own part, for a document with a
// remaining payment the four remaining-payment texts, and the kind's own fields (`more`).
// False when the printout is to stop (the kit has said why).
bool belegKopf(const DocumentHeader& d, const std::array<std::string, 4>* resttexte = nullptr,
               const std::function<void(dbf::WorkArea&)>& more = {});

// The header `d` (number, date and job taken from `n` and `b`; the customer by
// `d.kdnr`), the print pass over area 8 with `forms`, and with output the write-back of
// `belegZurueckschreiben`; without output the number goes back. `walked` false: the
// header could not be written and the printout is to end. `printed` false also when the
// hand-over was refused: the document is not out until it is handed over, and what
// follows its output (e-invoice, mail, partial payment) does not come. A lock held
// elsewhere gives the hand-over up, never the program.
WalkOutcome belegDrucken(const Beleg& b, const GezogeneNummer& n, DocumentHeader d,
                         const std::array<std::string, 4>* resttexte, PassVars& c, const PrintPass& forms);

// The width of a document number: as the job master keeps it in `feld` (16 when the
// job master is not open or has no such field).
long nummernBreite(const char* feld = "RNR");

// The customer master (area 9) on the customer of the document, by the number as stored.
void kundeDesBelegs(const std::string& kdnr);

// The totals of the document in area 8 by an analysis pass with the options `c` (and
// `p`): its gross amount, as its print pass will find it; none, after a message, when
// the amount is more than the receivables can hold: nothing is numbered then.
std::optional<double> betragUebergebbar(const PassVars& c, const PrintPass& p = {});

// Whether the dialog's number is the counter's proposal as it was shown.
bool vorschlagBehalten(const std::string& annummer, const std::string& vorschlag);

// Before the print pass: the document's date is a day (belegdatumGueltig), the hand-over can be made (or the user prints without it), the
// bookings of the document with the gross amount `brutto` (betragUebergebbar) fit whole
// into the booking file (ganzBuchbar), the number is drawn under the counter's lock, and
// a job's invoice or credit note takes it
// into the job's number field at once (put back when nothing went out), so that a
// document whose hand-over did not come is the job's own, printed again under that
// number, its date field blank until the write-back. Not ok: the printout stops,
// nothing written (the functions called have said why); a counter or job held
// elsewhere gives the printout up, never the program.
GezogeneNummer belegVorbereiten(const Beleg& b, double brutto);

// The job's number in its field `feld` ("RNR", "GNR") of a document that neither a
// receivable nor a booking carries (FORD open in its area; DEBIT where it is open):
// printed, or drawn, and not handed over; one paid and its receivable cleared is not.
// Empty when the job has no such number.
std::string ungebuchteAuftragsnummer(const dbf::WorkArea& job, const char* feld);

// The job's number in its field `feld` ("RNR", "GNR") that the job's next print takes
// again: a document that neither a receivable nor a booking carries (FORD open in its
// area; DEBIT where it is open), printed, or drawn, and not handed over; or one whose
// write-back into the job did not come, its date field `datumFeld` ("RDAT", "GDAT")
// blank as the draw left it; or one a receivable or booking carries as the job's own
// document (the job's one invoice or credit note, printed again, not a second one for the
// same work). Printed again under it, it is handed over and written back. Empty when the
// job has no such number.
std::string auftragsnummerZumNachdruck(const dbf::WorkArea& job, const char* feld, const char* datumFeld);

// After the print pass with output: receivable and booking (`SORECH3`), then the job's
// turnover, invoice date, status, number and date as one change of its record, the
// stock; `c` holds the print pass's totals; a job that could not take the document is
// reported by name. False when the hand-over was refused: then the job is not marked
// printed and takes only the number as its document, so that the document printed
// again under that number is handed over then.
bool belegZurueckschreiben(const Beleg& b, const GezogeneNummer& n, const PassVars& c);

}  // namespace veq
