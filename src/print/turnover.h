#pragma once
// The job's turnover without its factors (VORDAT's OUMSATZ), which an invoice writes
// back beside its net total.
#include "print/passvars.h"

namespace veq {

// The net total the document bills under the walk's inputs `in` with the job's factors
// at 1: each line priced as its kind asks (a line of kind "0" carries no factor, "1" the
// first alone, "2" the second alone), every other answer as given. Not the net total
// divided by the factors, which takes a factor out of a line that never carried it.
double netWithoutFactors(const Document& d, const WalkInput& in);

}  // namespace veq
