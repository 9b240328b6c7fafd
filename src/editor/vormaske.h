#pragma once
// The position editor of a document: its state and header, the line browse, the buttons
// and hot keys, the run of the window and the clean-up when it closes.
#include <string>

#include "editor/editorstate.h"

namespace veq {

// Edits the document open in work area `vorselect`. The caller's `requests` tell it
// afterwards what was asked (conversion into another kind); `adruck` asks for the
// printout, `esca` tells whether the window was cancelled. Answers true.
bool vormaske(int vorselect, EditorRequests& requests);
// For callers that read no conversion request: the requests live while the editor runs.
bool vormaske(int vorselect);

// The title line of the editor's window; the dialogs the editor opens set their own.
inline constexpr const char* kEditorTitel = "Bearbeitung des gewünschten Auftrags  ";

// The header texts of the editor for the kind `vor` (project line and browse title).
std::string projektzeile();
std::string browsetitel(const std::string& text2);

}  // namespace veq
