#pragma once
// The date a printed document states and books under: the invoices of every kind, the
// credit notes and the delivery notes ask it of this one function before anything is
// numbered, printed or written, so that no paper goes out and no booking is made without
// a day it belongs to (a receivable, a booking and the accounting hand-over's period are
// all found by it).
#include <string_view>

#include "xb/date.h"

namespace veq {

// The first and last year a document may be dated in: the books and the accounting
// hand-over take a four-digit year of these centuries.
inline constexpr int kErstesBelegjahr = 1900;
inline constexpr int kLetztesBelegjahr = 2099;

// Whether `datum`, as the dialog's field captioned `feld` ("Rechnungsdatum") left it,
// dates a document: a day of the years above. Otherwise the message window says so,
// naming the field, and the answer is false: the document is neither numbered, printed
// nor booked.
bool belegdatumGueltig(xb::Date datum, std::string_view feld);

}  // namespace veq
