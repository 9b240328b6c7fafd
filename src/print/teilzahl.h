#pragma once
// The partial payments of the jobs (TEILZAHL in the article folder): one record per
// printed partial invoice, found again by its number; and the job choice of the
// partial-invoice dialogs.
#include <string>

#include "xb/date.h"

namespace veq {

// The job choice behind a partial invoice's job field: 99999 and 99998 are refused, a
// number no job carries opens the job browse when `xauftrag`; for a job the display text
// (short name and project) and the measurement layout are set. Always true.
bool tzsuch(bool xauftrag);

struct Teilzahlung {
    double vorgang = 0;
    xb::Date datum;
    double betrag = 0, ust = 0;
    std::string bemerkung, rnr;
};

// Records the partial invoice `t.rnr`: its own record, rewritten when that invoice is
// printed again. True when written or when the firm keeps no partial payments; false,
// after the opener's or the lock's message, when it could not be written.
bool teilzahlungSchreiben(const Teilzahlung& t);

}  // namespace veq
