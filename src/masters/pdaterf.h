#pragma once
// Customers entered and corrected one after another: the key entry proposes the next
// free number or finds the customer, the record dialog edits it, the save writes the
// dialog's copies back and may make the customer's folder.
namespace veq {

// The menu's entry: any number of customers.
void pdaterfneu();
// The passes of the entry; with `bridge2` set (the customer list's "F11 Neuer Kunde")
// the entry ends after the first customer saved, leaving its number in `persnrdf`, which
// is 0 when none was saved.
void pdaterf();

}  // namespace veq
