#pragma once
// The menu functions of the DATANORM import.
#include "state/actions.h"

namespace veq {

void registerExchangeActions(ActionTable& table);

}  // namespace veq
