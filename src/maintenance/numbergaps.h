#pragma once
// The invoice and credit-note numbers given out that no receivable carries, named in
// the reorganisation's report: a printout killed after its number was drawn spends it.
#include "maintenance/tablestep.h"

namespace veq {

// A line "Rechnungsnummer N vergeben, nicht gebucht" (a run: "N bis M") for each gap
// of the counters of FIKONST1, a number a job or another store carries without a
// booking followed by that carrier; changes nothing.
StepResult nameUnbookedNumbers(RunReport& report);

}  // namespace veq
