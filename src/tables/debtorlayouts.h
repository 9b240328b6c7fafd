#pragma once
// The chart of debtor accounts and its printed list.
#include "dbf/structure.h"

namespace veq {

// DEBKR: the debtor account number and its description.
dbf::Structure debkrstruct();
// PDEB: the accounts of the printed list, with the letterhead line of its pages.
dbf::Structure pdebstruct();

}  // namespace veq
