#pragma once
// Material captured from a job into an order of the year file ("Materialliste aus
// ~Vorgang" and "~Materialliste aus Angebot" while the test switch is on): the job, an
// order number (or one picked from the order register), the commission, the supplier
// (blank: every supplier), only marked lines, titles and the article set; the lines the
// supplier's order list would take from the job's document become order lines after
// the order's last one, all of them or none; the number booked and the order registered
// with its total; list after list until no further one is wanted.
#include <functional>

#include "xb/date.h"

namespace veq {

// The lines go into the year file BESTEL<yy> of the year `heute` gives (made when
// missing), held exclusive while the capture runs.
// From the job list ("V").
void bestellv(const std::function<xb::Date()>& heute = xb::Date::today);
// From the offer ("A").
void bestella(const std::function<xb::Date()>& heute = xb::Date::today);
// From the document of the kind in `vor`.
void bestellav(const std::function<xb::Date()>& heute = xb::Date::today);

}  // namespace veq
