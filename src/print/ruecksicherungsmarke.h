#pragma once
// Where a master restore keeps its journal while the bookings it put back from its set
// (DEBIT.DBF of the set's day, their marks open) are not yet marked handed over again:
// the invoicing folder's ruecksicherung.txt (finance/ruecksicherungsprotokoll.h writes,
// settles and removes it). While it stands, DEBIT's marks may be the set's: a hand-over
// that read them would take a booking the accountant has for one he has not.
#include <string>

namespace veq {

// The journal's path (native).
std::string ruecksicherungsprotokollPfad();

// Whether anything stands at the journal's name.
bool ruecksicherungUnterbrochen();

}  // namespace veq
