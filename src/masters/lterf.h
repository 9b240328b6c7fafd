#pragma once
// Entry and correction of an article long text: the lines of one supplier and long-text
// key in LANGTEXT (work area 11), up to 99 numbered lines on two pages. The old lines
// stay untouched and locked while the pages are open; OK stores the new lines and marks
// the old ones in one change of the table, so a cancel, a crash or a failed write
// leaves the text as it was, and a second workstation can't edit it at the same time.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "xb/date.h"

namespace veq {

inline constexpr int kLongTextLines = 99;

// One long text as the pages edit it.
struct LongTextPages {
    std::string lkz = "  ";                   // supplier code
    std::string artschdf = std::string(8, ' ');  // long-text key
    int lartlaenge = 40;                      // width of LTEXT in the open table
    std::array<std::string, kLongTextLines> dimensznr, dimenstext;
    int zahl = 0;                             // lines read
    std::vector<std::uint32_t> old;           // their records, held locked
};

// The menu action "~Erstellung/Korrektur Langtext".
void lterf();

// The key field's check: an empty key opens the long-text browse (ltnrsuch1) at the
// supplier's first text. Always true.
bool ltnrsuch(std::string& lkz, std::string& artschdf);
// The browse from the long-text table, whatever area the caller has selected; the
// caller's area is selected again. True when a text was chosen.
bool ltnrsuch1(std::string& lkz, std::string& artschdf);

// A line number as stored: trimmed, a single character prefixed with "0" ("5" -> "05").
std::string storedLineNumber(const std::string& entered);

// Reads the text `lkz` + `artschdf` into the pages (at most 99 lines in index order,
// entry 1 numbered "01" for a new text) and locks each line read, beside the others.
// False when a lock was refused (the user was asked): then no line stays locked.
bool readLongText(LongTextPages& p);

// The numbered entries of the pages in entry order, as (stored number, text); rows
// without a number are left out.
std::vector<std::pair<std::string, std::string>> numberedLines(const LongTextPages& p);

// In one change of LANGTEXT: appends `lines` under the text's supplier and key, dated
// `datum`, then marks the old lines of `p` deleted; then releases the locks. Throws
// (dbf::Error, or std::runtime_error when an append is refused) with the change rolled
// back, the old text whole.
void writeLongText(const LongTextPages& p, const std::vector<std::pair<std::string, std::string>>& lines,
                   xb::Date datum);

}  // namespace veq
