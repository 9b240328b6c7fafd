#pragma once
// The order confirmation of a job's offer ("~Bestätigung des Auftrags",
// "Auftrags~bestätigung").
#include <string>

namespace veq {

// The rule of the header dialog's cash-discount field: "J" or "N"; the form shown
// becomes the cash-discount form with "J" and the standard form with "N".
bool abskpruef(const std::string& skzeige, const std::string& standardForm, const std::string& cashDiscountForm,
               std::string& druckformdf);

// Prints order confirmations until the user wants no other.
void aufbest();

}  // namespace veq
