#pragma once
// The keys of the order capture browses: Enter corrects the line under the cursor, N
// and Alt+N enter a line, L marks it for deletion, * deletes the marked lines, W takes
// the mark away, Y toggles the print mark, S finds a line by its number, T edits text
// lines, U puts a page break after the line, Alt+L (and Ctrl+L) an empty line. Letters
// count in either case; function and Alt keys are never read as letters.
#include "ui/dialog.h"

namespace veq {

// The handler the capture window runs for every event; `browse` is its line browse.
// Answers the dialog's handler codes: Swallow after Enter, Cancelled for Esc (which
// sets `esca`), Default otherwise.
int MyHandlerm(const ui::Event& e, ui::Dialog& d, ui::Item* browse);

// The commands in their stand-alone forms, on the order lines as the caller left them.
bool mkeyEnter();
bool mkeyN();
bool mkeyT();
bool mkeyW();
bool mkeyS();

}  // namespace veq
