#pragma once
// The GAEB exchange's functions in the action registry.
#include "state/actions.h"

namespace veq {

void registerExchangeActions(ActionTable& table);

}  // namespace veq
