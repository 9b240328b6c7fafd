#pragma once
// The running number of the service program's customer-service orders (KDFIKO2).
#include <optional>
#include <string>
#include <string_view>

namespace veq {

// The number after `nummer` (blanks around it do not count): its last run of digits
// counted up in its own width (A0099 → A0100, KD-12/34 → KD-12/35), 1 appended to a
// number without digits (ABC → ABC1, blank → 1). None when the result would be wider
// than `breite` characters.
std::optional<std::string> naechsteKdNummer(std::string_view nummer, std::size_t breite);

// With numbering on (`kn` "J"), draws the next order number: KDAUFTRAG of KDFIKO2 is
// read again under its record lock, advanced and written, and `kdaufnr` takes the
// number as stored. A lock given up sets `esca`; a number that would not fit is told.
// Nothing is left locked or open. Always true.
bool kdaufcount();

}  // namespace veq
