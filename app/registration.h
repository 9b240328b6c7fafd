#pragma once
// The one list of the folders' registrations: the program calls it at start, and the
// tests that need the menu call it, so that they see what the program sees.
#include "state/actions.h"

namespace veq {

void registerProgramActions(ActionTable& table);
// A fresh table with every function of the program.
ActionTable programActions();

}  // namespace veq
