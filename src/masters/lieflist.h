#pragma once
// The supplier list over a range of short names ("~Ausdruck Liefererstammdaten").
#include "masters/masterlist.h"

namespace veq {

void lieflist(const CancelToken& cancelled = escPressed);

}  // namespace veq
