#pragma once
// The menu actions of the accounting exports.
#include "state/actions.h"

namespace veq {

// "Übergabe an ~DATEV" and "Übergabe an DATEV-~Online".
void registerFinanceActions(ActionTable& table);

}  // namespace veq
