#pragma once
// The fitter tables for the functions that price fitter hours.
namespace veq {

// Opens the fitter hours MONTEUR (work area 60, its six orders) and the fitters
// MONTNAME (62) shared, with the relation from the hours to their fitter, and loads the
// rate and cost of the six wage groups from the fitter settings MONTFIK1. Answers
// whether all of it is ready; the caller's work area is selected again on every way out.
bool montex();

}  // namespace veq
