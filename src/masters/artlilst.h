#pragma once
// The overview of the article file: the number of articles of each supplier code, of
// the group articles and of the other articles without a supplier, over PALILIST with
// the form "ALILIST".
#include "masters/masterlist.h"

namespace veq {

void artlilst(const CancelToken& cancelled = escPressed);

}  // namespace veq
