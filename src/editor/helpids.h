#pragma once
// The help ids of the editor's command windows and dialogs, vwnr0 to vwnr36.

namespace veq {

// Sets vwnr0 to vwnr36 to "H10-00" to "H10-36", the ids of the editor's own windows,
// as every caller that opens a document in the editor does first.
void editorHelpIds();

}  // namespace veq
