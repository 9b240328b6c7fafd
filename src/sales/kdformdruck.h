#pragma once
// The print step of the customer-service form: the one header record of PSKDFORM from
// the customer (area 9), the object (area 29) and the dialog's values, then the report
// form over PSKDFORM and the empty PBRIEF. Both tables are the workstation's own, in
// its list folder, made from their layouts when missing.
#include "sales/kdformwerte.h"

namespace veq {

// Opens PSKDFORM (area 112) and PBRIEF (area 111) exclusive, empties them and builds
// PBRIEF's index file `index` (a name of the list folder, without extension) on LINK anew. False, after the
// opener's message, when one is held elsewhere; then neither stays open.
bool kdformTabellen(const char* index);

// The customer variant: the letterhead into the list folder, the header written and
// `w.rrformname` printed. With an object
// `obnrdf` becomes its three-digit number again. Answers whether it was put out.
bool clvmask41(const KdFormWerte& w);

}  // namespace veq
