#pragma once
// The functions of this folder that menu items, dispatchers, hot keys and the other
// subsystems reach by name.
#include "state/actions.h"

namespace veq {

void registerMastersActions(ActionTable& table);

}  // namespace veq
