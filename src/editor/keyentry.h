#pragma once
// The letter commands around the line entry: correcting the current line (also with the
// article-master flag), entering new lines one after another, reading a line's article
// again, and moving to a line by its number.
#include "editor/editorstate.h"

namespace veq {

bool keyEnter(Vormaske& v);
bool keyA(Vormaske& v);
bool keyN(Vormaske& v);
bool keyQ(Vormaske& v);
bool keyS(Vormaske& v);

}  // namespace veq
