#pragma once
// The word files of the customers (persvoll.txt) and the suppliers (liefvoll.txt) and
// the full-text scan over them: one 183-character upper-case record per person in code
// page 850, without separators, scanned with a substring test and looked up by number.
#include <cstdint>
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

inline constexpr std::size_t kPersonWordRecord = 183;
// The key list of a scan holds the hits below this count.
inline constexpr std::uint32_t kHitLimit = 5000;

// The word record of the current record of a person master: number, short name, name
// (30), first name (20), street, postcode, town, district (blank for suppliers), upper
// case, in code page 850, cut or padded to exactly 183 characters.
std::string personWordRecord(const dbf::WorkArea& master);

// Writes the word file of the suppliers ("L") or the customers (any other kind) from
// the master, read shared in number order, beside the file and renamed over it. False,
// after a message naming the file, when the master cannot be read or the file written.
bool pschreibe(const std::string& pdatart);

// The full-text scan: the persons whose word record holds `suche1` (and `suche2` unless
// it is blank), case and surrounding blanks ignored and German spelling met as
// xb/spelling.h says ("muller" holds in "MÜLLER"), copied in file order into PTEMP
// (work area 200, made in our layout when missing, emptied first), at most 4,999 of
// them. A word file missing or older than its master is written first. Answers the
// number of hits, also those past the limit; PTEMP is current when it holds any.
std::uint32_t pvolltext(const std::string& pdatart, const std::string& suche1, const std::string& suche2);

// The full-text search of the customer and supplier lists: the terms, the scan and the
// browse of its hits. Leaves PTEMP selected on the person picked, or sets `esca` (also
// after "Keine Adresse gefunden"). True unless the hit browse was cancelled.
bool pvollsuch(const std::string& pdatart);

}  // namespace veq
