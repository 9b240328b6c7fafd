#pragma once
// The comparison of a job's offer with its invoice: material, wage and fitting time of
// both, costed alike, and their differences, job after job.
#include <string>

#include "jobtools/anamask.h"

namespace veq {

// A fitting time as whole hours and the minutes beyond them; the difference of two such
// times carries its sign on the hours and shows its minutes without it, unless the
// hours are 0.
struct FittingTime {
    double hours = 0, minutes = 0;
};
FittingTime fittingTime(double minutes);
FittingTime fittingDifference(double invoiceMinutes, double offerMinutes);

// The invoice menu's "Analyse Angebot/ Rechnungsvergleich".
void analyse2();

}  // namespace veq
