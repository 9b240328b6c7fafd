#pragma once
// The exchange's menu functions in the action registry: the DATANORM import and the GAEB
// exchange.
#include "state/actions.h"

namespace veq {

void registerExchangeActions(ActionTable& table);

}  // namespace veq
