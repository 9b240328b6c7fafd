#pragma once
// The numbers of the bookings a document's hand-over writes in DEBIT: the document's own,
// the taking back of a partial invoice ("R77/S", its whole amount with its corrections)
// and the n-th correction of a booking a batch carried ("R77/K1", "R77/K2", ...). Each
// carries the document's whole number; the one that field RNR would not hold whole is not
// written (the hand-over is refused), and the counters and the draw refuse a document
// number longer than laengsteBelegnummer(), so that every booking made from it fits up to
// its ninth correction. This is the one place that makes a number from a document number,
// and the one that reads a booking's number back (buchungVon, the maker's inverse); the
// counters, the draw and a typed number refuse a document number that reads as another's
// booking (belegnummerFehler). The gates booking-number-endings and document-number-cuts
// of scripts/gates.txt fail where code elsewhere glues "/S" or "/K" to one, cuts one, or reads such an ending by itself.
#include <cstddef>
#include <string>
#include <string_view>

namespace veq {

// The width of a booking's number in DEBIT (its field RNR): the sibling program reading
// it keeps that width, so a longer number would lose its tail there.
std::size_t buchungsnummerBreite();

// What a booking of a document is: the document's own, the taking back of a partial
// invoice, a correction of a booking a batch carried.
enum class Buchungsart { Beleg, Verrechnung, Berichtigung };

// The number of the booking `art` of document `beleg` (upper case, without the blanks
// around it), the n-th (from 1) for a correction: the whole document number and its
// ending, never cut. Whether DEBIT holds it whole says passtInBuchungsdatei.
std::string buchungsnummer(std::string_view beleg, Buchungsart art, int n = 0);

// A booking's number read back: its document, its kind and, for a correction, its count.
// A taking back of an earlier version's correction ("R77/K1/S") reads as the taking back
// of document R77 with the count 1.
struct Buchung {
    std::string beleg;
    Buchungsart art = Buchungsart::Beleg;
    int n = 0;
    bool operator==(const Buchung&) const = default;
};

// The inverse of buchungsnummer: for every document number belegnummerFehler lets pass,
// buchungVon(buchungsnummer(b, art, n)) is {b, art, n}. Any other text reads as a
// document's own booking of itself.
Buchung buchungVon(std::string_view nummer);

// The booking text of a partial invoice's taking back ("…/S"): the final invoice whose
// hand-over took it back, named whole, so that its reprints deduct that partial invoice
// again and a second invoice of the job does not. verrechnendeRechnung reads it back:
// for every document number belegnummerFehler lets pass,
// verrechnendeRechnung(verrechnungstext(b)) is b (upper case, without the blanks around
// it). Any other text (an earlier version's "Verrechnung Teilrechnung …", one cut by a
// narrower field) names no final invoice: empty.
std::string verrechnungstext(std::string_view schlussrechnung);
std::string verrechnendeRechnung(std::string_view buchungstext);

// Whether `nummer` fits whole into DEBIT's RNR.
bool passtInBuchungsdatei(std::string_view nummer);

// The corrections every document number allowed leaves room for: a reprint that needs one
// more makes it where its number fits, and is refused where not (settled by a credit note
// or an invoice of the difference).
constexpr int kHoechsteBerichtigung = 9;

// The longest document number all of whose bookings (its own, its taking back and its
// corrections up to kHoechsteBerichtigung) DEBIT holds whole: the field's width less the
// longest ending buchungsnummer makes.
std::size_t laengsteBelegnummer();

// Why `nummer` can't be a document number, to follow the number in a message: it is longer
// than laengsteBelegnummer ("hat 14 Zeichen, eine Belegnummer höchstens 12: …"), or it has
// the form of another document's booking ("hat die Form der 1. Berichtigung von Beleg
// 10000 (…/K1)"). Blank where it can.
std::string belegnummerFehler(std::string_view nummer);

}  // namespace veq
