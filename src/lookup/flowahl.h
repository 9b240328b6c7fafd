#pragma once
// The text-block browse: every block of the text-block table named by `baudatei`
// ("FLOSKEL" or "BAUST"), which the caller has made current and positioned; the block
// chosen is the current record afterwards.
#include "ui/dialog.h"

namespace veq {

// True when a block was chosen. A cancel leaves the table where it stood and sets
// `esca`; a search box cancelled inside the browse does not turn a later OK into one.
bool flowahl();

// The browse's key handler: S (not F4) opens the search box and redraws the browse,
// Enter confirms, Esc cancels; everything else goes on as usual.
int MyHandlerFlo(const ui::Event& e, ui::Dialog& d, ui::Item* oFlbrowse);

}  // namespace veq
