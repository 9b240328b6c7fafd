#pragma once
// Suppliers entered and corrected one after another: the key entry proposes the next
// free number or finds the supplier by number, short code or the list, the supplier
// dialog edits it, the save writes the dialog's copies back.
namespace veq {

// Opened from the supplier list (`bridge3` set) it ends after the first supplier saved,
// leaving its number in `persnrdf` (0 when none was saved).
void ldaterf();

}  // namespace veq
