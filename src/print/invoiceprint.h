#pragma once
// The printouts of invoices and credit notes and the constants of their forms.

namespace veq {

// "~Ausdrucke" > "~Rechnung": an invoice per pass until the user wants no other.
void rechnung();
// "~Ausdrucke" > "~Gutschrift": the same for credit notes.
void gut();
// "~Firmenkonstanten" > "~Rechnung/ Gutschrift - Formular".
void rechfiko();

}  // namespace veq
