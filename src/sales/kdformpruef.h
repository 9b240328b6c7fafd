#pragma once
// The fitter and form checks of the customer-service form dialogs.
#include <string>

#include "lookup/namesuch.h"

namespace veq {

// The fitter of the current object (KDOBJEKT, area 29) into `f`, its name looked up in
// MONTNAME (area 62) when the object names only the number. An object without any
// fitter keeps what was typed. Area 62 or 29 is selected afterwards.
bool monteurpruef(FitterFields& f);

// Completes a blank fitter name from the fitter number already in `f`.
bool monteurpruef1(FitterFields& f);

// Whether the report form `kd_formular` (trimmed) exists in the report folder; a
// missing one is told ("Formular … wurde noch nicht erstellt") and sets `esca`.
bool formnamepruef(const std::string& kd_formular);

}  // namespace veq
