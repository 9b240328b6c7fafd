#pragma once
#include "state/actions.h"

namespace veq {

// The finance folder's functions in the registry.
void registerFinanceActions(ActionTable& table);

}  // namespace veq
