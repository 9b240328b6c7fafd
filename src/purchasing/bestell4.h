#pragma once
// The order being captured printed on its own with the form "bestell1": letterhead, the
// supplier's address, number, date, commission, every line with its net purchase price
// and total, and the closing texts.
#include "purchasing/bestellvars.h"

namespace veq {

// The lines shown in the order-line area (`mselect`) for supplier `v.lkz` (LIEFDAT on
// him), with the dialog's texts in `v`. Lines whose key begins with "T" are text lines:
// no number, key, quantity or price. Every key is printed as it stands; a component of
// a group article is ordered for every group of its head line. True when the order was
// put out; Esc while the lines are read stops it unprinted, with `esca` set.
bool bestell4(const BestellVars& v);

}  // namespace veq
