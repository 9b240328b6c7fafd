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
// with its sign. A month posted already is posted again only when the user says so.
void bvfakt();

}  // namespace veq
