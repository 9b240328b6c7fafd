#pragma once
// The commands on the whole document: the copper price base of the job as a note, and
// the wages of all lines from a new minute price.
#include "editor/editorstate.h"

namespace veq {

// The copper-base note: the document's existing one opened for editing, or a new one,
// with the price asked first, after the current line.
bool keyC(Vormaske& v);
// The wage of every line from its minutes and a minute price asked for.
bool keyX(Vormaske& v);

}  // namespace veq
