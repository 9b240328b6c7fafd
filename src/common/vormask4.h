#pragma once
// The value mask of a document line: its working values, and the sums it shows per
// unit.

#include "state/wertmaske.h"

namespace veq {

// Whole cents, half a cent away from zero, each sum by its own sign.
double cents(double x);

// Recomputes the sums per unit in whole cents: the wage (for a wage line the list
// price of the article in work area 1), the total and the normal total. The line is
// the line of the running mask, or the current record of the selected work area.
bool rundeneu(Wertmaske& m);

}  // namespace veq
