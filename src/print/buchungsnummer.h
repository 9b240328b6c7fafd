#pragma once
// The numbers of the bookings a document's hand-over writes in DEBIT: the document's own,
// the taking back of a partial invoice ("R77/S") and the n-th correction of a booking a
// batch carried ("R77/K1", "R77/K2", ...). Each carries the document's whole number; the
// one that field RNR would not hold whole is not written (the hand-over is refused), and
// the counters and the draw refuse a document number longer than laengsteBelegnummer(),
// so that every booking made from it fits up to its ninth correction. This is the one
// place that makes a number from a document number; scripts/check-document-numbers.sh
// fails where code elsewhere glues "/S" or "/K" to one or cuts one.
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

// Whether `nummer` fits whole into DEBIT's RNR.
bool passtInBuchungsdatei(std::string_view nummer);

// The longest document number whose booking, taking back and nine corrections
// ("…/K1" to "…/K9") DEBIT holds whole: the field's width less "/K9".
std::size_t laengsteBelegnummer();

// Why `nummer` can't be a document number for its length, to follow the number in a
// message ("hat 14 Zeichen, eine Belegnummer höchstens 12: …"); blank where it can.
std::string belegnummerZuLang(std::string_view nummer);

}  // namespace veq
