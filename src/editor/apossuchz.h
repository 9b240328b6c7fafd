#pragma once
// The line-number check of the surcharge and title dialogs: a number no line carries is
// chosen in the document's line browse.
namespace veq {

// Answers the line taken: `number` when a line carries it, else the line the browse
// leaves the document on (0 starts it at `aposver1`), which is also stored in `field`.
// Area 8 is selected afterwards; `temp` keeps the answer.
double apossuchz(double number, double& field);

}  // namespace veq
