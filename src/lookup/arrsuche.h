#pragma once
// The multi-term search over the article text file artikel.txt (veqpfad): fixed
// records of 95 bytes in code page 850, upper case, no separators: ARTSCH (15),
// ARTTEXT1 (40), ARTTEXT2 (40).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "os/mappedfile.h"

namespace veq {

inline constexpr std::size_t kTextRecord = 95;

// Writes artikel.txt anew from the article master in work area 1, in the order of its
// first index from the top; the old file stays until the new one is complete. False
// when it could not be written.
bool writeArtikelText();

// The whole records of artikel.txt, mapped into memory at once; empty when it is missing
// or cannot be read.
class ArtikelText {
public:
    ArtikelText();
    std::string_view records() const;

private:
    os::MappedFile file_;
};

// The hits of a search over the text of the file (whole records only), as the 15-byte
// article numbers of the records, at most `suchmax`. Linked ("V"): records holding the
// first term and every further non-blank one; either-or ("W"): for each non-blank term
// in turn the records holding it, a record skipped only when it repeats the article
// number stored last. `stop` is asked after each step and ends the search early.
// The terms are upper case, in code page 850, trimmed.
std::vector<std::string> textHits(std::string_view text, const std::vector<std::string>& terms, bool linked,
                                  long suchmax, const std::function<bool(long found)>& stop);

// Asks up to four terms, the join and the limit, searches artikel.txt (written first
// when it is missing), lists the hits and lets the user pick one by its number; a
// picked article is the current record of work area 1 (order 1) with `esca` and
// `escdel` off. `suche1` proposes the first term and receives it as entered. True.
bool arrsuche(std::string& suche1);

}  // namespace veq
