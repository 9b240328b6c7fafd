#pragma once
// The stored fields of the receivables and the bookings that the invoicing hands over.
#include "dbf/structure.h"

namespace veq {

dbf::Structure fordstruct();   // FORD
dbf::Structure debitstruct();  // DEBIT
dbf::Structure teilzahlstruct();  // TEILZAHL

}  // namespace veq
