#pragma once
// The open-invoice picker of the dunning letter: an entry that is exactly the number of
// an open invoice is taken at once; otherwise the window "Rechnungsübersicht" over the
// open items (FORD, area 14), by short name when the entry begins with the short name
// of a customer with open items, else by number from the entry on.
#include <string>

namespace veq {

struct DunningEntry {
    std::string m_rnr = std::string(16, ' ');  // the invoice number, or what to search
    std::string m_fa;                          // the short name of the invoice taken
};

// True in every case. A choice (or the exact hit) sets `m_rnr` and `m_fa`; a window
// left without a choice keeps the entry. Area 14's order, filter and record and the
// selected area are as they were on return.
bool rnrsuche(DunningEntry& e);

// Makes order `newindex` of the current area active (2 short name, 6 number, 3 due
// date), with the search type it needs, at its first record. Answers `newindex`.
int neworder(int newindex);

}  // namespace veq
