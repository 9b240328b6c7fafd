#pragma once
// The reorganisation's menu functions in the action registry.
#include "state/actions.h"

namespace veq {

void registerMaintenanceActions(ActionTable& table);

}  // namespace veq
