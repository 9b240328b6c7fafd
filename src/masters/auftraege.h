#pragma once
// The job history of a customer: the customer's jobs in VORDAT with their status letters
// and turnover, and the total turnover.
#include <string>

#include "xb/date.h"

namespace veq {

struct JobHistory {
    double ujahr = 0;         // only jobs of this year count into the total (0: all)
    bool ufolg = false;       // with ujahr: that year and every year after it
    std::string vwnr;         // help id of the window
    double sumaumsatz = 0;    // the total turnover, left for the caller
};

// The jobs of the customer named by PERSNR of the current record of the current work
// area, in job-number order; with `auftrzeige` shown in a window of the last 30 (heading
// from the customer current in PERSDAT). Leaves VORDAT (work area 7) selected; the
// caller puts back its own record. Always true.
bool auftraege(bool auftrzeige, JobHistory& h);

// Whether a turnover of `day` counts for the year `ujahr` (0: every year counts; with
// `ufolg` also the years after it); the job history and the serial letters' turnover
// from the bookings both ask it.
bool countsForYear(const xb::Date& day, double ujahr, bool ufolg);

// The customer dialog's job history of the customer current in work area 9, which
// stands on that customer again afterwards, locked. Always true.
bool pauftraege();

}  // namespace veq
