#pragma once
// The flat surcharge (F9): every priced line's sales price is its net price times one
// factor.
namespace veq {

// Prices every line of the document in area 8 at `factor`; texts and overhead lines stay.
void applyFlatFactor(double factor);

// Asks the factor and prices the lines; the document stands on its first line after.
bool pauschaufschlag();

}  // namespace veq
