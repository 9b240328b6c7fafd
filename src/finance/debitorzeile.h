#pragma once
// The line of one customer in the DATEV debtor master data (EXTF category 16): its
// fields from a row of the work table OPOS2, by the meaning of the published columns;
// the rest of the 254 columns stay empty.
#include <string>
#include <vector>

namespace veq {

// What a line needs of an OPOS2 row: its texts as stored (with the blanks of their fields).
struct Debitor {
    std::string konto;  // the account the run's bookings carry
    std::string anrede, kurzname, name, vorname, titel, ikz;
    std::string adr1, adr3, adr4, adr5, plz, ort, telefon, fax;
    std::string bankname, iban, bic;
    bool hatTyp = false;  // the work table has the company marker TYP
    std::string typ, ustid;
};

// A company: marked "U" where the table has TYP, else the salutation "Firma" (trailing
// blanks ignored).
bool istFirma(const Debitor& d);

// The fields of the line, not yet padded to the column count; column 1 bare, the texts
// quoted, an empty column empty. The country is the ISO code of the mark (isoCountry of
// common/vatcase.h), empty for one the masters don't know; the VAT id is the field's by
// the invoices' rule (vatIdIn: none where it holds a tax number), with its EU country.
std::vector<std::string> debitorFelder(const Debitor& d);

}  // namespace veq
