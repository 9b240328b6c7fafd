#pragma once
// The first step of the menu action frame, and the empty action.
namespace veq {

// Clears the per-action flags, opens the master tables that an earlier action closed,
// clears the dialog and print switches and disables the menu bar.
void disableMenu();
// Does nothing; the function of menu items without a function of their own.
bool dummy();

}  // namespace veq
