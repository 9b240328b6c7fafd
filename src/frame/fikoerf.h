#pragma once
// The firm constants editor: the copper-quotation step, the page of rates, factors,
// drives, payment terms, options and running numbers, and the letterhead page.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "dbf/workspace.h"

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

// The twenty letterhead lines of `actpfad` (index 1 to 20), trimmed; blank when the
// table or its record is missing.
std::array<std::string, 21> letterheadLines(const std::string& actpfad);
// Writes the lines given (number → text) into the letterhead of `actpfad`, made with its
// record when missing, and copies it into the list folder as fikokopf does. Answers
// false when the table could not be taken or copied (told).
bool writeLetterhead(const std::string& actpfad, const std::map<int, std::string>& lines);
// The same on the letterhead open (exclusive, on its record) in its work area.
bool writeOpenLetterhead(dbf::WorkArea& a, const std::string& actpfad, const std::map<int, std::string>& lines);

}  // namespace veq
