#pragma once
// The price rules of the value mask: what follows when a net price, a factor, a sales
// price or a minute price of a line changes. They work on the mask's values and read
// the line (the running mask's, or the current record of the selected work area), the
// article master and the calculation group; they write no table and refuse nothing.
#include <string>

#include "state/wertmaske.h"

namespace veq {

// A price of one unit by the firm's rounding setting; of a line priced for `per` units
// (a price per 100 m) as precise as the price of those units is kept (rundeJe).
double rundePreis(double x, double per);
// A number as the mask shows it (zahlstr with the decimal separator of the session).
std::string maskNumber(double x, int dec, int art, int places);

// The net price changed: a new sales price from it (unless the list price is the sales
// price), the line value and the sums per unit.
bool npreisneu(Wertmaske& m);
// The calculation factor changed: normal and new sales price, line value, sums per
// unit. `asNormal` (when given) tells whether the factor is the group's or the job's,
// or there is no normal sales price: then the mask blanks the text at its place.
bool suchkalkfakt(Wertmaske& m, bool* asNormal = nullptr);
// The sales price changed: the factor that gives it from the net price.
bool kfkor(Wertmaske& m);
// The factor shown beside a free line's sales price, or the factor of a stored line.
bool kfaktzeig(Wertmaske& m);
// The total per unit against its normal value, then vkkor1.
bool vkkor(Wertmaske& m);
// A sales price within 0.05, or within 0.01 %, of the line's list price becomes it.
bool vkkor1(Wertmaske& m);
// The minute price changed: total and wage per unit, line value.
bool pminpruef(Wertmaske& m);

}  // namespace veq
