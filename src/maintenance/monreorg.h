#pragma once
// The fitter files' indexes, rebuilt at every start of the program.
namespace veq {

// Rebuilds the indexes of the fitter-hours tables and packs the names and texts. One
// try per table and no message: a workstation that finds a table in use elsewhere
// leaves the rest as it is and starts without delay.
void monreorg();

}  // namespace veq
