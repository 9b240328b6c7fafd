#pragma once
// The cash sales' menu functions in the action registry.

#include "state/actions.h"

namespace veq {

void registerSalesActions(ActionTable& table);

}  // namespace veq
