#pragma once
// The list of the cash sales' turnover over a period: on request every sale by turnover
// group with the group sums, then the sum of every day with turnover and the total,
// printed with the form "BVUMSATZ".
#include <string>

#include "xb/date.h"

namespace veq {

// Appends one printed line to the list's lines table (area 111); the selected area is
// kept. `datum` is the date as printed, blank on a line without one.
bool pbvumsatz(const std::string& gruppe, double bvnr, const std::string& kunde, const std::string& datum,
               double umsatz);

// The menu action "~Umsatz Barverkäufe".
void bvumsatz();

}  // namespace veq
