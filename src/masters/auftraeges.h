#pragma once
// The turnover filter of the serial letters: the turnover of one customer in or since a
// year, from the bookings DEBIT when the invoicing folder has them and from the jobs
// otherwise, tested against a minimum; and the checks of the dialog's two turnover fields.
#include "masters/serbriefvars.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// Whether the bookings DEBIT.DBF lie in the invoicing folder.
bool debitExists();

// The turnover in DEBIT of the customer `persnr` under the year rule of `v` into
// `sumaumsatz`, the invoice date of its latest booking counted into `rdat`. The bookings
// are read once a pass (DEBIT opened shared in its work area when needed; an open that
// fails counts as no turnover). With no minimum nothing is summed, the year becomes 0
// and the address passes. Always true.
bool auftraeges(SerbriefVars& v, double persnr);

// The turnover filter of the source record current in `source` (a customer of work area
// 9 or a supplier of work area 10): sets `sumaumsatz`, `rdat` and `usatz`. Bookings and
// jobs are a customer's: a supplier always passes, with no turnover. Without a minimum
// every address passes.
void umsatzfilter(SerbriefVars& v, dbf::WorkArea& source);

// Leaving "ab Mindestumsatz": without a minimum the year becomes 0. Always true.
bool mumsatzdef(SerbriefVars& v);
// Leaving "Jahr Mindestumsatz": a two-digit year is completed to 20xx; a year other than
// that of the processing date asks "auch folgende Jahre J/N". Always true.
bool ujahrdef(SerbriefVars& v);

}  // namespace veq
