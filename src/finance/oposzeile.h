#pragma once
// The lines of the older hand-overs to the open-items program: a booking of opos.txt and
// a customer of oposstam.txt, each built from the row of its work table.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "xb/date.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The amount as OPOS1 holds it: two decimals right-aligned in 13 characters, the decimal
// point replaced by `utrenner`; none when it needs more than 13 characters.
std::optional<std::string> oposBetrag(double umsatz, const std::string& utrenner);

// The invoice date in `laenge` characters: 6 ddmmyy, 8 ddmmyyyy; empty without a date.
std::string oposDatum(xb::Date rdat, int laenge);

// The opos.txt line of the OPOS1 row `a`: "EUR;" amount, revenue account, invoice number,
// date, customer account, three empty fields and the customer's short name `kurzname`
// (15 characters as stored), separated by `trenner`.
std::string oposZeile(const dbf::WorkArea& a, char trenner, const std::string& kurzname);

// Whether the file `path` (a name of the program's drives) holds `zeilen` lines of the
// fixed-width export, each `breite` characters and CR LF, and the export's end-of-file
// mark: nothing cut, nothing left of an older file.
bool oposDateiVollstaendig(const std::string& path, std::uint64_t zeilen, std::size_t breite);

// The oposstam.txt line of the OPOS2 row `a`: fifteen fields separated by ";", each at
// the full width of its field, trailing blanks kept.
std::string oposstamZeile(const dbf::WorkArea& a);

}  // namespace veq
