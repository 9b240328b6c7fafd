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

// The ISO 3166 country code of a vehicle country code ("D" and blank → "DE", "A" →
// "AT"); empty for a code the table doesn't know.
std::string isoLand(const std::string& ikz);

// The fields of the line, not yet padded to the column count; column 1 bare, the texts
// quoted, an empty column empty.
std::vector<std::string> debitorFelder(const Debitor& d);

}  // namespace veq
