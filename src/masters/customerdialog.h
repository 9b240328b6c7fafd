#pragma once
// The customer record dialog: the customer's address, bank, payment terms and switches,
// with the checks of postcode, bank data and debtor account and the row of actions.
#include <string>

namespace veq {

// The values the customer entry keeps for one run: the copies the dialog edits (written
// back only after OK) and what the checks hand from one field to the next.
struct CustomerEntry {
    std::string anrededf, ikzdf, plzdf, ortdf, ibandf, bicdf, seriendf, kverzdf, xrechnungdf;
    std::string sk;                          // "Skonto anzeigen" of a table without SK
    std::string m_blz;                       // bank code of the customer's IBAN, once checked
    std::string ktobezdf = std::string(40, ' ');  // name of the customer's debtor account
    std::string leitwegdf;                   // the Leitweg-ID as typed, of no fixed width
    std::string ustiddf;                     // the VAT id as typed, of no fixed width
};

// Runs the dialog on the locked record of work area 9 (PERSDAT), which its fields bound
// to the record and its checks edit in place. True when it ends with OK (or PgDn, PgUp).
bool customerDialog(CustomerEntry& e);

}  // namespace veq
