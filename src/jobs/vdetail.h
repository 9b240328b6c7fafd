#pragma once
// The read-only detail window of one job.
#include <string>

namespace veq {

// Shows the job of the current record of the current work area ("Detailansicht des
// Auftrags …"): number and date, customer with address and telephone, projects, the
// status and number of every document kind, factors and volumes. The address is that of
// the shown record's customer, sought exactly in PERSDAT (work area 9): a missing
// customer shows empty address lines. Afterwards `persnrdf` holds the customer number,
// PERSDAT stands on that customer in its previous order and the caller's area, order
// and record are as they were. Answers true.
bool vdetail();
// The same window with the customer read from the customer table in `customerArea` (the
// archive's APERSDAT, say), the line `customerNote` saying which customer table it is.
bool vdetail(int customerArea, const std::string& customerNote);

}  // namespace veq
