#pragma once
// The delivery address of one order list, in the one record of the print header
// PSBESTEL (work area 112 of this program's list folder): the firm's office "B", a
// customer "K", a customer-service object "O", the object of a customer-service order
// "S", an empty address "L"; "N" and any other letter none. The report form prints it
// and the UGL file's ADR record is made of it.
#include <string>

#include "purchasing/bestellvars.h"

namespace veq {

// Empties PSBESTEL (made from its layout when missing) with one blank record and fills
// the address of `typ`; "K", "O" and "S" first ask the customer, object and order in a
// small dialog where the job names no customer. A customer or object not found, a
// cancelled dialog or picker leave the address blank. False when PSBESTEL cannot be
// opened (the opener told why).
bool adressfeld1(BestellVars& v, const std::string& typ);

// The dialog "Lieferadresse dieser Bestellung" over the address of `ladr`: the kind can
// be changed (which fills the address anew) and the lines corrected. True when it was
// confirmed; PSBESTEL stays open with its record.
bool adressfeld(BestellVars& v);

}  // namespace veq
