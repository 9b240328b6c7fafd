#pragma once
// The customer list over a range of short names ("~Ausdruck Kundenstammdaten").
#include "masters/masterlist.h"

namespace veq {

void perslist(const CancelToken& cancelled = escPressed);

}  // namespace veq
