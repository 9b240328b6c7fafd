#pragma once
// The event handler of the editor window: Enter and E correct the current line, Esc
// ends the window, the letters run the editor's commands; then the requests the buttons
// left are served, one per event.
#include "editor/editorstate.h"
#include "ui/dialog.h"

namespace veq {

// `browse` is the window's line browse. Answers the dialog's handler codes.
int MyHandlerV(Vormaske& v, const ui::Event& e, ui::Dialog& d, ui::Item* browse);

// The registry name of the command of a letter key (upper case, "*", or Ctrl+T as 20);
// nullptr when the key runs none.
const char* letterCommand(int code);

}  // namespace veq
