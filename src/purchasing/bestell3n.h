#pragma once
// The material orders captured line by line ("~Bearbeitung" > "~Materialbestellung"):
// over the order table BESTELL of the newer order set while the test switch is on, over
// the year file BESTEL<yy> of the current year while it is off.
#include <functional>

#include "xb/date.h"

namespace veq {

// Over the order table: each list's number drawn and recorded in BESTELLS, F5 prints
// the order through its print dialog and the window ends confirmed.
void bestell3n();

// Over the year file of the year `heute` gives (a new year starts a new file, made with
// its three indexes): F5 prints through the material order dialog, per supplier among
// the order's lines for "99", and the window ends cancelled.
void bestell3(const std::function<xb::Date()>& heute = xb::Date::today);

}  // namespace veq
