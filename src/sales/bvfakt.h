#pragma once
// The monthly posting of the cash sales' turnover into the bookings DEBIT, by month or
// by day, where the accounting hand-over finds it beside the invoices.
#include <string>

#include "xb/date.h"

namespace veq {

struct Buchungsmonat {
    std::string bvmonat, bvjahr;  // "04", "24"
};

// The month a posting on `arbdatum` proposes: the working month from the 28th on, the
// month before until then (December of the year before in January).
Buchungsmonat bvfaktVorschlag(xb::Date arbdatum);

// The menu action: the month, VAT rate and kind of posting asked, the turnover of the
// month's sales appended to DEBIT as "BV" rows of customer 99999, every non-zero total
// with its sign. What the month's rows in DEBIT hold already is not posted again: a
// posting books the difference between the sales and the rows (by day where the month
// was posted by day), so a sale made after its month was posted is posted by the next
// posting, once, and the message says what was posted before.
void bvfakt();

}  // namespace veq
