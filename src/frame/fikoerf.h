#pragma once
// The firm constants editor: the copper-quotation step, the page of rates, factors,
// drives, payment terms, options and running numbers, and the letterhead page.
#include <string>
#include <vector>

namespace veq {

// The menu action "~Laufende Nummern und Faktoren".
void fikoerf();

// Writes the VAT rate `ustz` into every customer and supplier whose own rate is not 0,
// each record under its lock, released again at once. Answers the records whose lock
// was refused ("Kunde 10001 MEIER"), which keep their rate.
std::vector<std::string> ustzverteilen(double ustz);

// The letterhead page over the letterhead table of `actpfad`; on OK the record is saved
// and, when `actpfad` is not the list folder, copied there with its index on LINK.
void fikokopf(const std::string& actpfad);

}  // namespace veq
