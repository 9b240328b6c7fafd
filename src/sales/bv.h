#pragma once
// The cash sale: material sold over the counter without a job, its lines typed in the
// position editor, its receipt printed as the firm's invoice with a number of the cash
// sales' counter, its gross total recorded in BVUMSATZ.

namespace veq {

// "~Bearbeitung" > "~Direktverkauf (Barverkauf)": one sale after another until the user
// wants no other.
void bv();

}  // namespace veq
