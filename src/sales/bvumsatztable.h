#pragma once
// The turnover of the cash sales, BVUMSATZ in the main data folder: one row per sale
// number, shared by every workstation.

namespace veq {

// BVUMSATZ open shared in area 30 with its orders by number, by group and date, and by
// date; made with its index files when the installation lacks it. A table already open
// there is taken as it is. False after the opener's message when it is held elsewhere.
bool openBvumsatz();

}  // namespace veq
