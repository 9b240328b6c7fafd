#pragma once
// Pricing a document line: the value mask "Eingabe / Korrektur der Werte" and the
// re-pricing of a line from the article master without it.
#include "state/actions.h"

namespace veq {

// The value mask of the current line of the document's work area (`vorselect`). The
// caller has set the mask's values (g<Wertmaske>()) and left the article master on
// the article it looked up. Always answers true; `esca` tells a cancel. The line takes
// the values only when the mask is confirmed or runs without its dialog (`wahlf7`).
bool vormask4();

// The line priced from the article master, its groups, the job and the firm, without
// a dialog (F7 of the article search). Answers true.
bool vormask4a();

// The pricing functions under the names their callers use.
void registerPricingActions(ActionTable& table);

}  // namespace veq
