#pragma once
// The discount-group check of the reorganisation run: the own-article group "EI9999"
// made where it is missing in the discount and the calculation groups, the net price of
// every article recomputed from its list price and its discount group, and every group
// that the articles name but the discount groups lack collected, written to the import
// protocol DATPROT (kind "R") and shown in one window after the walk.
#include "maintenance/runreport.h"
#include "maintenance/tablestep.h"

namespace veq {

// Stopped when one of the tables is held by another workstation or a write fails; the
// tables treated before stay treated.
StepResult rgfehler(const StepContext& ctx, RunReport& report);

}  // namespace veq
