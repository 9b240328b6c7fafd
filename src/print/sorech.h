#pragma once
// The immediate and partial invoices of the processing menu, and the deletion of
// recorded partial payments.

namespace veq {

// "~Bearbeitung" > "~Sofortrechnung".
void sorech();
// "~Bearbeitung" > "~Teilzahlungsrechnung".
void tzrech();
// "~Rechnungserstellung" > "~Teilzahlungen austragen".
void tzrechdel();

}  // namespace veq
