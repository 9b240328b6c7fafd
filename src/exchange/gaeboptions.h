#pragma once
// The rows the option dialogs of the D83 imports share: the help id and the heading, and
// a question answered J or N in column 22.
#include <string>

#include "ui/getlist.h"

namespace veq::gaeb {

// The help id at the top right and "GAEB-Datei importieren" below it.
void optionsHeading(ui::GetList& gl);
// "caption" at `row` and its J/N field bound to `answer` under `name`.
void jnRow(ui::GetList& gl, double row, const char* caption, std::string& answer, const char* name);

}  // namespace veq::gaeb
