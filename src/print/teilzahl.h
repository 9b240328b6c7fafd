#pragma once
// The partial payments of the jobs (TEILZAHL in the article folder): one record per
// printed partial invoice, found again by its number; and the job choice of the
// partial-invoice dialogs.
#include <cstdint>
#include <string>

#include "xb/date.h"

namespace dbf {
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

// The record of partial invoice `rnr` in TEILZAHL (open in its area): its record number,
// 0 when it has none. The area's order is left at 2.
std::uint32_t teilzahlungssatz(dbf::WorkArea& teilzahl, const std::string& rnr);

// The partial invoice `t` into the current record of `teilzahl`, within the running change.
void teilzahlungEintragen(dbf::WorkArea& teilzahl, const Teilzahlung& t);

// A partial invoice's number drawn: its record in TEILZAHL without an amount (`t.betrag`
// left out), as a change of its own, unless it has one (printed before), so that a
// partial invoice whose hand-over does not come is its job's own, printed again under
// that number; its hand-over writes the amount. A number a receivable or booking carries
// already (a booked partial invoice printed again) is not reserved. `vorgemerkt`: a record was made. True
// when made, there already or the firm keeps no partial payments; false, after the
// opener's or the lock's message, when it could not be made.
bool teilzahlungVormerken(const Teilzahlung& t, bool& vorgemerkt);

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

// Whether TEILZAHL holds partial invoice `rnr`, and of which job ("815"); empty when not.
std::string teilrechnungsauftrag(const std::string& rnr);

// Records the partial invoice `t.rnr` as a change of its own: its own record, rewritten
// when that invoice is printed again. True when written or when the firm keeps no
// partial payments; false, after the opener's or the lock's message, when it could not
// be written. The hand-over of a partial invoice writes it with its receivable and
// booking instead (`SORECH3`), where it has them.
bool teilzahlungSchreiben(const Teilzahlung& t);

}  // namespace veq
