#pragma once
// The search boxes of the browses and the key handler of the picker browses.
#include "ui/dialog.h"

namespace veq {

// Asks the value by `stype` ("N" number, "D" date, "S" date as JJJJMMTT text, "C" text,
// "LT" long-text number, "L1" supplier short name, which switches to order 2 first) in
// a box titled `browsetitel`, and moves the current work area onto the first key at or
// after it (`suchstring` then holds that key). Cancelled: the area goes back to the
// record it stood on, and the calling browse's own result decides. Always true.
bool perssuches();

// The search boxes of the customer list and of the supplier list: the value of the
// current order of the current work area, sought at or after it. True when cancelled
// (nothing changed), false after a seek. Both leave `wnr` at "H0708    " and `stype`
// at "C".
bool perssuches1();
bool perssuches1A();

// The key handler of the picker browses: S opens perssuches and redraws (1); Enter and
// O confirm (6); Esc and A cancel (5, `esca` set); Y, while a line copy runs, hands the
// line under the cursor to the copy and redraws (1). Everything else goes on as usual (1).
int MyHandler(const ui::Event& e, ui::Dialog& oDlg, ui::Item* oBrowse);

}  // namespace veq
