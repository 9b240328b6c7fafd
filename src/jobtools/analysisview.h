#pragma once
// What the analyses' screens share: an amount as they show it, and the key that opens
// the job's note over them.
#include <string>

#include "ui/read.h"

namespace veq {

// An amount with two decimals and the currency, never cut.
std::string analysisAmount(double v);

// Alt+F6 opens the note of `job` and returns to the window.
ui::KeyHandler jobNote(double job);

}  // namespace veq
