#pragma once
// The material orders' menu functions in the action registry.

#include "state/actions.h"

namespace veq {

void registerPurchasingActions(ActionTable& table);

}  // namespace veq
