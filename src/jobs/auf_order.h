#pragma once
// The sort orders of the job browses and their search box. Both act on the current work
// area, a job table opened with its five orders: 1 job number, 2 short name, 3 project,
// 4 date (newest first), 5 customer number.
#include <string>

#include "xb/value.h"

namespace veq {

// Makes order `newindex` controlling, goes to its first record, answers `newindex`.
int auf_order(int newindex);

// The search box "Suche nach …" of the controlling order: asks a value, then seeks it
// softly (a missing key stops at the next one). Leaves `wnr` "H0708    " and `stype` the
// order's kind letter. Answers true when the box was cancelled (nothing sought).
bool aufsuches();

// The seek key for an entry typed into the box in order position `position`: leading
// digits of a job number (1 → 10000, 123 → 12300), a trimmed upper-case text, a date
// (an invalid one gives the empty date), or a customer number as typed.
xb::Value aufsuchesKey(int position, const std::string& entry);

}  // namespace veq
