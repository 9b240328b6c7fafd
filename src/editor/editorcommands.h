#pragma once
// What each button and hot key of the editor does.
#include "editor/controls.h"
#include "editor/editorstate.h"
#include "ui/dialog.h"

namespace veq {

// Runs the command in the editor window `d` with its line browse `browse`. A command
// that leaves the window open hands the window one event afterwards, at which the key
// handler serves a request the command left.
void runEditorCommand(EditorCommand c, Vormaske& v, ui::Dialog& d, ui::Item* browse);

}  // namespace veq
