#pragma once
// The serial letters: the address table built from customers or suppliers, filtered by
// their serial-letter flag, a postcode prefix and a minimum turnover, in one or more
// passes, then sorted and handed to the office program with the letter document; and
// the printing that re-sorts an existing table and hands it over again.
#include <string>

#include "masters/serbriefvars.h"

namespace veq {

// The checks of the dialog's one-letter fields: a value not allowed is refused with
// "Zulässige Eingaben sind K/L" (or J/N, P/N) and its help id, left in `wnr`.
bool xkart(const std::string& kart);
bool xseriendf(const std::string& seriendf);
bool xadressdel(const std::string& adressdel);
bool xsort(const std::string& sort);
bool xseraus(const std::string& seraus);

// One pass's walk over the source of `v` into the address table open in work area 114:
// every address that passes the three filters and is not there yet (the same number
// with the same name line and postcode) is appended. False when an append was refused.
bool serbriefPass(SerbriefVars& v);

// "Dienstprogramme > Adressdatenbank erstellen".
void serbrief();
// "Ausdrucke > Druck Serienbriefe".
void serbriefd();

}  // namespace veq
