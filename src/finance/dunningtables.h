#pragma once
// The receivables (FORD, work area 14) as the dunning letter and the account statement
// read them, and their two print work tables in the list folder: the lines PFORD
// (area 111, indexed on LINK) and the header PSMAHN (area 112), linked by LINK "1".
#include <string>

#include "xb/date.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// FORD shared in area 14 with its nine orders, opened when the area is free; false
// when it can't be opened (the opener told the user).
bool openReceivables();

// Whether `rnr` (trimmed) is exactly the number of an open invoice (open amount above
// 0); FORD stands on it when it is. Order, filter and the selected area stay as they were.
bool seekOpenInvoice(const std::string& rnr);

// The customer of a receivable's PERSNR (compared by its numeric value) in PERSDAT
// (area 9), which then stands on it; false when there is none.
bool seekCustomer(const std::string& persnr);

// Both print tables emptied (made from their layouts when missing), the lines' index
// on LINK built anew; false when one is held elsewhere (the opener told the user).
bool emptyDunningTables();

// A line of PFORD from the receivable FORD stands on, with its days overdue at `on`
// and the interest at `rate` percent for them.
void addReceivableLine(const dbf::WorkArea& ford, xb::Date on, double rate);

// The one header record of PSMAHN from the customer PERSDAT stands on: LINK "1", the
// address (moved down a line when the second address line is blank, so the block has
// no gap) and the payment terms. The header stays current for the caller's fields.
dbf::WorkArea& customerHeader(const dbf::WorkArea& pers);

// The customer number as the names of the printout read it: digits without blanks or
// leading zeros ("00012" gives "12").
std::string plainNumber(const std::string& persnr);

}  // namespace veq
