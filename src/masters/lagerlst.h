#pragma once
// The stock list: every article with a stock other than 0 of one supplier, or with the
// code "99" of all suppliers (by supplier, then article number), over PLAGERLST with the
// form "lagerlst", which sums the stock value per supplier and in total; list after list.
#include <string>

#include "masters/masterlist.h"

namespace veq {

// The field check of the supplier code: "99" stays, any other code goes to the supplier
// picker, which puts the code chosen into `lieferdf` and the name into `liefname`.
bool liefsuchx(std::string& lieferdf, std::string& liefname);

void lagerlst(const CancelToken& cancelled = escPressed);

}  // namespace veq
