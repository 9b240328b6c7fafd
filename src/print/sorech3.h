#pragma once
// Handing a printed invoice or credit note over: the receivable in FORD, the booking in
// DEBIT (which settles a job's partial-invoice bookings), the record for the accounting
// program's import and the invoice date in the job. The printout sets InvoiceHandOver
// (state/invoice.h) before the call.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "print/jobwriteback.h"
#include "print/teilzahl.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The receivables (area 14) and the bookings (area 70) of the invoicing folder, opened
// shared when not open; false when the file is missing or the open was refused.
bool fordDa();
bool debitDa();

// Both for a printout's whole run: a missing file is no failure (the numbering then
// finds no receivable, the hand-over asks), a FORD that exists but can't be opened is.
bool forderungstabellen();

// Asked before a number is drawn: true when the document can be handed over, or when the
// user agrees to print it without a hand-over (no DEBIT.DBF in the invoicing folder).
// False, after the lock functions' question and a message, while another workstation
// holds the receivables or the bookings whole: nothing is to go out then.
bool uebergabeBereit();

// Asked before a number is drawn, with the number the dialog left (`nummer`: a booked
// document's to print it again, or a new one), its type code, its gross amount as its
// hand-over books it (a credit note's negative) and its job: false, after a message
// naming the document, why it is not booked whole and what settles it (a further
// invoice where it asks more of the customer than went to the accountant, else a credit
// note), where its hand-over would need a booking DEBIT can't hold whole: a further correction
// of a document whose corrections went to the accountant up to the last its number
// leaves room for (a reprint that changes no amount needs none and passes), or the
// taking back of a partial invoice numbered longer before. It asks the hand-over's own
// plan, so that no paper goes out that the books would not carry; the hand-over refuses
// after its print only where DEBIT changed in between.
bool ganzBuchbar(std::string_view nummer, std::string_view trnr, double brutto, double vorgang);

// Asked before every print of an invoice of job `vorgang` under `nummer` (the number the
// dialog left): the document's block of payments on account ("RESTZAHLUNG") deducts what
// the invoice deducts (abzuegeDerRechnung, print/auftragsabzuege.h), each at its gross to
// the cent (print/restzahlung.h): each partial invoice it takes back at what its bookings
// hold now, each payment on account typed into R's list that goes with it, and, where the
// firm keeps partial payments, nothing else (where it keeps none, the block's one line holds
// the partial invoices together). Else the paper would ask the customer for what he paid on
// account once more, or deduct what another invoice took back, or another amount than the
// books take back. False, after a message naming what is missing or which amounts the
// invoice does not deduct, and what settles it (R takes them over).
bool teilrechnungenImBeleg(dbf::WorkArea& doc, double vorgang, std::string_view nummer);

// The booking file DEBIT.DBF lies in the invoicing folder.
bool buchungsdateiDa();

// Asked before a number is drawn: false (after a message) when `nummer` already belongs
// to a receivable of the other kind: a credit note ("GR") against an invoice, or back.
bool belegnummerFrei(std::string_view nummer, std::string_view trnr);

// What a hand-over came to: written; none wanted (the sibling program is not to take
// the document, or there is no booking file and the user printed without it); or
// refused (a lock or a table refused, the question cancelled), with nothing written.
enum class Uebergabe { Geschrieben, Keine, Verweigert };

// The hand-over of the document InvoiceHandOver describes: its receivable, its booking
// and a final invoice's taking back of its job's partial invoices, as one change of FORD
// and DEBIT, with a new receivable's record for the accounting program's import table
// where the firm keeps one (a table held elsewhere refuses the hand-over like FORD). Each
// booking carries the document's whole number (print/buchungsnummer.h): one DEBIT would
// not hold whole refuses the hand-over, naming it. A
// refused or cancelled hand-over is reported in one message, which says
// how the document is handed over yet: printed again (under its number, where
// `nummerBleibt` keeps it with the job). The invoice date goes into the job: into `job`
// when given, for the caller to write with the rest of its write-back; else at once.
// A partial invoice's payment record (`teilzahlung`, where the firm keeps them) goes
// with its receivable and booking in their change, or alone where none is written; a
// record that can't be written refuses the hand-over like a receivable: TEILZAHL held
// elsewhere is said to be held, a damaged one is named by its opener or reader and the
// refusal calls it damaged, never held.
Uebergabe SORECH3(JobWriteBack* job = nullptr, const Teilzahlung* teilzahlung = nullptr);

// Whether the DEBIT row in `debit` is the booking of a printed invoice or credit note
// itself, which the print wrote with its receivable: not a cash sale's turnover ("BV"),
// not the taking back of a partial invoice ("…/S"), not a correcting booking ("…/Kn").
bool belegbuchung(const dbf::WorkArea& debit);

// Whether FORD (area 14, open) holds the receivable of document `rnr` (the number of its
// booking). FORD's order is left at 1.
bool forderungVorhanden(const std::string& rnr);
// Whether DEBIT (open in its area) holds the booking of document `rnr`: it was handed
// over with its receivable, even where the receivable was cleared since (paid). DEBIT's
// order is left at 1; false where DEBIT is not open.
bool buchungVorhanden(const std::string& rnr);

// What the bookings of document `beleg` in DEBIT (`debit`) hold together: its own and its
// corrections, the amount its latest paper states; 0 where it has no booking. DEBIT's
// order is left at 1.
double belegGebucht(dbf::WorkArea& debit, const std::string& beleg);

// The bookings of job `job` in DEBIT (`debit`, by its job order) that `welche` takes, in
// that order; none where DEBIT has no job field. The area's order and record stay.
std::vector<std::uint32_t> auftragsbuchungen(dbf::WorkArea& debit, const std::string& job,
                                             const std::function<bool(const dbf::WorkArea&)>& welche);

// One partial invoice a final invoice takes back: the row of its own booking in DEBIT, its
// number, what its booking and its corrections hold together (the amount its latest paper
// states) and the row of its taking back ("…/S"; 0 while none takes it back).
struct Abschlag {
    std::uint32_t satz = 0;
    std::string rnr;
    double betrag = 0;
    std::uint32_t zurueck = 0;
};

// The one answer to which partial invoices of job `job` its invoice `beleg` takes back (DEBIT
// in `debit`, by its job order; its order is left at 1): each one no booking takes back yet
// (the invoice's hand-over takes it back now), and each one the invoice's own hand-over took
// back before (its taking back names it, verrechnungstext), so that every print of the
// invoice deducts each once, at what its bookings hold, however its lines came. One that
// another invoice of the job took back is that one's: a second invoice of the job deducts it
// no more than its hand-over takes it back. A taking back of an earlier version, which names
// no invoice, counts as taken back by the job's invoice booked first: `beleg`'s where it is
// that one, never a new number's nor a second invoice's. None where `job` is empty (no job's
// invoice, verrechnenderAuftrag). Asked by the hand-over's plan (sorech3.cpp, planen), the
// print's check of the document's block (teilrechnungenImBeleg), the list the editor's R
// takes over (jobtools/anzahl.cpp), the DATEV run's hold of a final
// invoice beside a partial invoice not taken back (finance/datevzugehoerig.cpp) and the OPOS
// run's items (finance/oposposten.cpp): none of them walks the job's partial invoices or
// seeks their taking back by itself.
std::vector<Abschlag> teilrechnungenDerSchlussrechnung(dbf::WorkArea& debit, const std::string& job,
                                                      std::string_view beleg);

// The job whose partial invoices the document of type code `trnr` of job `vorgang` takes
// back: an invoice's ("AR") its job's (as DEBIT's VORGANG holds it), any other none.
std::string verrechnenderAuftrag(std::string_view trnr, double vorgang);

// The open-item number of the import record: the first ten digits of `rnr`, 0 for none.
double opnummer(std::string_view rnr);
// The counter account of a booking: 1 to 9999 collect on 99999.
double gegenkonto(double konto);

}  // namespace veq
