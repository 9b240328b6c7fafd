#pragma once
// The lookup behind every customer and supplier number field.
#include <string>

namespace veq {

// What the lookup did with an entry.
enum class Lookup {
    NotOpened,  // the table could not be opened (the opener told the user)
    All,        // 99999 of the receivables and invoice lists: all customers
    Found,      // a number on file
    ShortCode,  // a supplier's two-letter code
    NewNumber,  // a number not on file, accepted for a new record
    Picked,     // chosen in the list
    NotPicked,  // the list was left without a choice: nothing changed
};

// Customers, or suppliers when `foart` is "L" (`faktart` follows). A number on file,
// a supplier code, with `stammerf` a new number, or 99999 while `rechart` is U or F
// are taken at once; anything else opens the list at the entry (order 3 after a
// number, 2 for a text). A record taken sets `persnrdf` (with `rpersnrdf` and
// `persnrdf1`), `persnrsuch`, `kundenname` (not for a code), `kurznamedf` (not from
// the list) and, while `ustzdf` is 0, the record's VAT rate (after a number only in a
// new record). The table stays selected, in order 1 (order 4 after a code).
Lookup kdsuche(const std::string& suchdatei, bool stammerf);

// The callers' form: `dateiart` changes nothing; always true.
bool kdsuchn(const std::string& suchdatei, const std::string& dateiart, bool stammerf);

}  // namespace veq
