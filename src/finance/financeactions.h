#pragma once
// The menu actions of the accounting exports, and the e-invoice the invoice calls.
#include "state/actions.h"

namespace veq {

// "Übergabe an ~DATEV", "Übergabe an DATEV-~Online" and `xrechnung`.
void registerFinanceActions(ActionTable& table);

}  // namespace veq
