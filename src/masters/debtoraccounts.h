#pragma once
// The debtor account of the customer being edited (DEBKTO of work area 9) in the debtor
// accounts DEBKR of the invoicing folder: the customer's own account (number = customer
// number) or the collective account of its initial letters ("Sch - Diverse").
#include <string>

namespace veq {

// The initial letters of a short name: three for "SCH...", two for "ST...", else one,
// tested on the name as typed and taken from it trimmed, in the case typed.
std::string debtorGroup(const std::string& kurzname);

// Confirming the short name: shows the customer's own account in `ktobezdf`, or gives a
// customer without an account the collective account of its letters. Nothing while
// debtor accounts are not in use, without DEBKR or without the field DEBKTO. Always true.
bool debkrsuche(std::string& ktobezdf);

// After the customer dialog's OK: an account number that names no account becomes one,
// named in a small dialog (proposed: the short name). A cancelled naming creates none;
// the number is sought again under the table's lock, so two workstations make it once.
// Leaves work area 9 selected. Always true.
bool debkonto1(std::string& ktobezdf);

}  // namespace veq
