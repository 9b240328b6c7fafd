#pragma once
// The partial payments of the jobs (TEILZAHL in the article folder): one record per
// printed partial invoice, found again by its number; and the job choice of the
// partial-invoice dialogs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "xb/date.h"

namespace dbf {
class FieldWritePass;
class WorkArea;
}

namespace veq {

// The job choice behind a partial invoice's job field: 99999 and 99998 are refused, a
// number no job carries opens the job browse when `xauftrag`; for a job the display text
// (short name and project) and the measurement layout are set. Always true.
bool tzsuch(bool xauftrag);

struct Teilzahlung {
    double vorgang = 0;
    xb::Date datum;
    double betrag = 0, ust = 0;
    std::string bemerkung, rnr;
};

// Whether the firm keeps partial payments: TEILZAHL.DBF lies in the article folder.
bool teilzahlungenGefuehrt();

// TEILZAHL opened shared in its area unless it is open; false when it could not be.
bool teilzahlungenDa();

// The same, and what kept it closed (netopenMitGrund): held elsewhere, or damaged.
Oeffnung teilzahlungenOeffnen();

// The record of partial invoice `rnr` in TEILZAHL (open in its area): its record number,
// 0 when it has none. The area's order is left at 2.
std::uint32_t teilzahlungssatz(dbf::WorkArea& teilzahl, const std::string& rnr);

// The partial invoice `t` into the current record of `teilzahl`, within the running change,
// its amount with the caller's `pass`.
void teilzahlungEintragen(const dbf::FieldWritePass& pass, dbf::WorkArea& teilzahl, const Teilzahlung& t);

// The amount of the current record of `teilzahl` (a partial invoice's or a payment's),
// within the running change: a field the engine guards, written with the pass of the gate
// that decided it (its caller's).
void teilzahlungsbetragSetzen(const dbf::FieldWritePass& pass, dbf::WorkArea& teilzahl, double betrag);

// What became of a partial invoice's reservation at its draw.
enum class Vormerkergebnis {
    Bereit,           // reserved and held, booked before (nothing to reserve), or no partial payments kept
    AnderswoImDruck,  // another workstation holds the reservation: said, nothing reserved here
    AnderswoGebucht,  // proposed as the job's reservation, booked elsewhere meanwhile: said, nothing reserved
    Fehlgeschlagen,   // the table could not be opened or written (the opener or the lock said why)
};

// A partial invoice's number drawn: its record in TEILZAHL without an amount (`t.betrag`
// left out), as a change of its own, unless it has one (printed before), so that a
// partial invoice whose hand-over does not come is its job's own, printed again under
// that number; its hand-over writes the amount. A record found is locked first, and
// what it is (a reservation, or booked) is decided under its lock: held from here on
// (TeilzahlungsHaltung, which the caller keeps for the print) in TEILZAHL's area, which
// stays open; so is a booked partial invoice printed again, so that two reprints of it
// never run at once. A record another workstation holds (its print under way there) is
// not taken, and a message says that the partial invoice is printed there. A number a
// receivable or booking carries already (a booked partial invoice printed again) is not
// reserved; one that was proposed as the job's reservation (`alsVormerkungVorgeschlagen`)
// and is booked by now was printed and booked elsewhere meanwhile: refused, and said.
// `vorgemerkt`: a record was made.
Vormerkergebnis teilzahlungVormerken(const Teilzahlung& t, bool alsVormerkungVorgeschlagen, bool& vorgemerkt);

// Whether another workstation holds partial invoice `rnr`'s record in TEILZAHL: its
// print is under way there. A look that takes no lock.
bool teilrechnungAnderswoImDruck(const std::string& rnr);

// The lines saying that partial invoice `rnr` is printed at another workstation right
// now (`folge`: what is not done here therefore, added to the first line where given),
// and that `danach` may be done once that print has ended, not before. The partial
// invoice's draw, the final invoice, the job's deletion, the deletion of its files and
// the archive say it so.
std::vector<std::string> teilrechnungAnderswoImDruckText(const std::string& rnr, const std::string& folge,
                                                         const std::string& danach);

// The reservation a partial invoice's print holds while it lives, from its draw to its
// hand-over or take-back: the lock of its record in TEILZAHL, taken by
// teilzahlungVormerken in TEILZAHL's area. Meanwhile no other workstation is proposed
// its number (vorzuschlagendeTeilrechnung), and their draw of it is refused
// (teilzahlungVormerken). The holder's own writes of that record lock it in that same
// area, which holds it already:
//   the hand-over's change with receivable and booking (SORECH3, its `buchen`), which
//   leaves the lock to this scope, also past a refusal and its message;
// and let it go with their change:
//   the payment record alone (teilzahlungSchreiben),
//   the take-back when nothing went out (teilzahlungsvormerkungZuruecknehmen).
// Whoever asks whether the job has a partial invoice not handed over (the final
// invoice, the job's deletion and archive: offeneTeilrechnung) still counts a held one.
// At the end of the scope every lock of the area goes, and the area itself where it
// was opened since; a workstation killed takes its lock with it.
class TeilzahlungsHaltung {
public:
    TeilzahlungsHaltung();
    ~TeilzahlungsHaltung();
    TeilzahlungsHaltung(const TeilzahlungsHaltung&) = delete;
    TeilzahlungsHaltung& operator=(const TeilzahlungsHaltung&) = delete;

private:
    bool warOffen_;
};

// Whether a receivable (FORD) or a booking (DEBIT) carries document `rnr`: it was handed
// over. Each table opened for the question where it is not open; a missing one carries
// nothing.
bool belegGebucht(const std::string& rnr);

// Whether the current record of TEILZAHL (`teilzahl`) reserves the number of a partial
// invoice drawn and not handed over: it carries a number, no amount, and no receivable or
// booking carries that number (a booked partial invoice of 0,00 reserves nothing).
bool teilzahlungsvormerkung(const dbf::WorkArea& teilzahl);

// The record teilzahlungVormerken made for `rnr`, taken back when nothing went out under
// it and it still has no amount; left (and proposed again) when it can't be locked.
// True when no reservation of `rnr` is left (taken back, or none was there): only then
// may the number go back to its counter.
bool teilzahlungsvormerkungZuruecknehmen(const std::string& rnr);

// The number of job `job`'s partial invoice drawn and not handed over: its record in
// TEILZAHL is a reservation (teilzahlungsvormerkung). Empty when there is none or the firm keeps no partial payments.
std::string offeneTeilrechnung(double job);

// The same, for the job's next partial invoice to propose: a reservation another
// workstation holds (its print under way there) is left out.
std::string vorzuschlagendeTeilrechnung(double job);

// Whether TEILZAHL holds partial invoice `rnr`, and of which job ("815"); empty when not.
std::string teilrechnungsauftrag(const std::string& rnr);

// A job holds many partial invoices, each under its own number: a number typed for a
// partial invoice of job `job` that a booked one of that job carries prints that one
// again (its record's text and date), never a new one under it. Where a receivable or
// booking carries it as a partial invoice of that job (print/belegbuch.h): its record,
// from TEILZAHL where the job's list keeps it, else its date alone; none else.
std::optional<Teilzahlung> gebuchteTeilrechnung(const std::string& rnr, double job);
// "Teilrechnung 10000 vom 29.12.2026 erneut drucken?" asked, N proposed; whether J.
bool teilrechnungErneutDrucken(const Teilzahlung& t);

// Whether a record of TEILZAHL (`teilzahl`) is a payment on account typed into R's list:
// it carries no partial invoice's number.
bool getippteAnzahlung(const dbf::WorkArea& teilzahl);

// Whether a payment of R's list dated `datum` with the amount `betrag` gives a line of the
// document's block: it has a date (not the old placeholder 01.01.2001) and an amount.
bool zahlungMitZeile(const xb::Date& datum, double betrag);

// The payments on account typed for job `job` ("815") that give lines (getippteAnzahlung,
// zahlungMitZeile), in TEILZAHL's order; none where the firm keeps no partial payments;
// nothing (after the reader's message) where TEILZAHL can't be opened or read.
std::optional<std::vector<Teilzahlung>> getippteAnzahlungen(const std::string& job);

// Records the partial invoice `t.rnr` as a change of its own: its own record, rewritten
// when that invoice is printed again. Offen when written or when the firm keeps no
// partial payments; else, after the opener's, the lock's or the reader's message, why it
// could not be written: held elsewhere, or damaged. The hand-over of a partial invoice
// writes it with its receivable and booking instead (`SORECH3`), where it has them.
Oeffnung teilzahlungSchreiben(const Teilzahlung& t);

}  // namespace veq
