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

// Asked before a final invoice of job `vorgang` whose document (in `doc`) holds its block of
// payments on account ("RESTZAHLUNG") is printed: each partial invoice of the job that its
// hand-over takes back ("…/S", at what its bookings hold now) must stand in that block at
// that amount (its line's net at the line's rate, as the block's list writes it), else the paper
// would deduct another amount than the books take back, as after a partial invoice printed
// again with another amount since the block was written. False, after a message naming the
// partial invoice and what settles it (the block taken over again), where one does not.
bool teilrechnungenImBeleg(dbf::WorkArea& doc, double vorgang);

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

// Whether the DEBIT row in `debit` is a partial invoice's own booking ("TR"), not the
// taking back of one ("…/S") nor a correction of one ("…/Kn"): one row per document.
bool teilrechnungsbuchung(const dbf::WorkArea& debit);

// What the bookings of document `beleg` in DEBIT (`debit`) hold together: its own and its
// corrections, the amount its latest paper states; 0 where it has no booking. DEBIT's
// order is left at 1.
double belegGebucht(dbf::WorkArea& debit, const std::string& beleg);

// The bookings of job `job` in DEBIT (`debit`, by its job order) that `welche` takes, in
// that order; none where DEBIT has no job field. The area's order and record stay.
std::vector<std::uint32_t> auftragsbuchungen(dbf::WorkArea& debit, const std::string& job,
                                             const std::function<bool(const dbf::WorkArea&)>& welche);

// The partial-invoice bookings of job `job` in DEBIT (`debit`; its order is left at 1)
// that no booking "…/S" takes back yet: a final invoice of the job takes them back,
// each with its corrections.
std::vector<std::uint32_t> teilrechnungenOhneVerrechnung(dbf::WorkArea& debit, const std::string& job);

// The open-item number of the import record: the first ten digits of `rnr`, 0 for none.
double opnummer(std::string_view rnr);
// The counter account of a booking: 1 to 9999 collect on 99999.
double gegenkonto(double konto);

}  // namespace veq
