#pragma once
// The one numbering of invoices, credit notes and cash sales: the counter of an invoice
// circle, of the credit notes or of the cash sales in FIKONST1, drawn and advanced under
// its record's lock at print time, a number another document carries refused, and a
// number given back when its document was not put out and nobody drew after it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/workspace.h"
#include "xb/date.h"

namespace veq {

// A cash sale's counter BVNR holds the last number issued; the invoices' and credit
// notes' counters the next one.
enum class Belegart { Rechnung, Gutschrift, Barverkauf };

// Whether the type code `trnr` ("AR", "GR", "SR", "TR") is a credit note's: "GR".
bool istGutschrift(std::string_view trnr);

// The counter field: RNUMMER for circle 1 and every circle but 2 and 3, RNUMMER1 for 2,
// RNUMMER2 for 3, GNUMMER for credit notes, BVNR for cash sales.
std::string zaehlerfeld(Belegart art, int rkreis);

// The counter `feld` of the FIKONST1 record as it stands, or the number it starts from
// when it is blank (a table of an installation that never numbered).
std::string zaehlerstand(const dbf::WorkArea& fikonst1, const std::string& feld);

// The order of two document numbers: the text before the trailing run of digits first,
// then that run by its value; below 0, 0 or above 0.
int belegnummernVergleich(std::string_view a, std::string_view b);

// A job's document number and date fields, as a draw found or left them.
struct AuftragsBeleg {
    std::string nummer;
    xb::Date datum;
    bool operator==(const AuftragsBeleg&) const = default;
};

struct GezogeneNummer {
    bool ok = false;
    std::string nummer;         // the number the document carries
    std::string feld;           // its counter field
    std::string zaehlerVorher;  // the counter before the draw
    bool vorgerueckt = false;   // the counter moved for this number
    std::optional<AuftragsBeleg> imAuftragVorher;  // the job's fields before the draw, where the job took the number
    bool teilzahlungVorgemerkt = false;  // a partial invoice's record in TEILZAHL made for the number
    bool sofortrechnungVorgemerkt = false;  // an immediate invoice's number kept beside SORECH for it
};

// Draws the number of a document of job `vorgang`, type code `trnr` ("AR", "GR", "SR",
// "TR"). A number longer than its bookings leave room for (print/buchungsnummer.h) is
// refused with the longest allowed. A kept proposal takes the counter as it stands now; a typed number at or above
// it moves the counter past it; one below is a reprint of this job's own document (its
// receivable, the job's number field or, for a partial invoice, its record in TEILZAHL
// carries it; for an immediate invoice, "SR", its number kept for customer `kunde`). A
// number another document carries is refused with a message, as is a refused lock, and
// so is a number that would move the counter into another counter's range (the message
// names that range and the counter's own).
// A cash sale (`vorgang` and `trnr` unused): every number up to the counter or to the
// highest of a turnover row of BVUMSATZ (open in its area) counts as issued and is
// refused; a kept proposal takes the next, a typed higher number moves the counter
// there. `vormerken` reserves the sale's row under the counter's lock before the counter
// moves (false: nothing drawn), so that a crash between the two spends the number once.
using Vormerkung = std::function<bool(const std::string& nummer)>;
GezogeneNummer belegnummerZiehen(Belegart art, int rkreis, std::string_view vorschlag, bool vorschlagBehalten,
                                 double vorgang, std::string_view trnr, const Vormerkung& vormerken = {},
                                 std::string_view kunde = {});

// The number a cash sale is proposed: the next after the counter of FIKONST1 and after
// every turnover row (1 on an installation that never numbered). False when FIKONST1 can't be read.
bool barverkaufVorschlag(double& bvnr);

// Puts the counter back when nobody drew a number after `n`. Answers whether it did.
bool belegnummerZurueckgeben(const GezogeneNummer& n);

// A run of invoice or credit-note numbers given out that no receivable or booking carries:
// the counter moves before the print run, so a printout killed or failed after its number
// was drawn spends the number (or a typed number above the counter left those below).
struct Nummernluecke {
    std::string von, bis;  // the first and the last number of the run, as printed
    bool gutschrift = false;
    std::string traeger;   // a single number a job, a partial invoice's record or an immediate
                           // invoice's kept number carries without a booking: that carrier
                           // ("Rechnung 10003 von Auftrag 10000 (im Auftrag vermerkt)")
};

// Why counter `feld` (RNUMMER, RNUMMER1, RNUMMER2, GNUMMER) of the locked FIKONST1 record
// under `fikonst1` is not set by hand to `wert`, as the draw decides a number that moves
// it: a number longer than its bookings leave room for (print/buchungsnummer.h), a number
// of another counter's range ("gehört zum Nummernkreis 2 der Rechnungen (ab 20000)"), or
// one below the counter in its own range, which it gave out. Blank where it
// is set: the counter and its begin field take `wert` (its drawing begins anew there).
std::string belegzaehlerSetzen(dbf::WorkArea& fikonst1, const std::string& feld, const std::string& wert);

// The ranges of the counters (RNUMMER, RNUMMER1, RNUMMER2, GNUMMER) are the one decision
// whose counter a number is: a range begins where its counter's drawing began (its begin
// field: its value at installation or when last set by hand; the counter itself where the
// record keeps none of its text) and ends before the next range's beginning of the same
// text before the digits; invoices and credit notes share the numbers. The draw refuses a
// number of another counter's range, the list below reads each counter's numbers from its
// range, and belegzaehlerHalten holds a counter above the numbers put out in its range.
// The gates counter-* of scripts/gates.txt fail where code elsewhere reads a begin field.

// The numbers given out that the ledger (print/belegbuch.h) finds no receivable or booking
// for: of each counter, every number from where its drawing began up to the one before
// the counter, within its range (from the lowest one booked where the record keeps no
// beginning), and below that each one between two booked ones, down to where the numbers
// the counters of lower ranges drew end; then every number a job, a partial invoice's
// record or an immediate invoice's kept number carries without a booking, named with its
// carrier. Opens FIKONST1 and closes what it opened; none when FORD can't be read.
std::vector<Nummernluecke> ungebuchteNummern();

// A counter of FIKONST1 as it stands ("RNUMMER", "10000") and, for an invoice or
// credit-note counter, where its drawing began (its begin field; blank where the record
// keeps none).
struct Zaehlerstand {
    std::string feld, stand, beginn;
};

// The invoice and credit-note counters of FIKONST1 (RNUMMER, RNUMMER1, RNUMMER2, GNUMMER)
// and the cash sales' BVNR as they stand; none when FIKONST1 can't be read. Opens it and
// closes what it opened.
std::vector<Zaehlerstand> belegzaehler();

// A number put out (`gutschrift`: a credit note's), which the counters of its kind keep below them.
struct AusgegebeneNummer {
    std::string nummer;
    bool gutschrift = false;
};

// A counter moved by belegzaehlerHalten: from `von` to `auf`.
struct Zaehlerhebung {
    std::string feld, von, auf;
};

// Each invoice and credit-note counter of FIKONST1 moved, under its record's lock, past
// what it must not fall below: its stand in `vorher` (the counters before a restore,
// where they could be read) and every number of `ausgegeben` of its kind in its range at
// or above the counter; the cash sales' BVNR to its stand in `vorher` (the turnover rows
// above it count as issued at every draw). A counter is never lowered. Where it moves, its drawing begins
// where it began before the restore when it takes that stand and `vorher` keeps its
// beginning; else where the numbers put out show it began after a setting by hand: at
// the lowest number of its range any store carries or `ausgegeben` names, where that lies
// above the counter (none carries the numbers between). Answers the counters moved;
// none when FIKONST1 can't be locked (after the lock's message).
std::vector<Zaehlerhebung> belegzaehlerHalten(const std::vector<Zaehlerstand>& vorher,
                                              const std::vector<AusgegebeneNummer>& ausgegeben);

}  // namespace veq
