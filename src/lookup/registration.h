#pragma once
// The functions of the lookup that menus, hot keys and other subsystems reach by name.
#include "state/actions.h"

namespace veq {

void registerLookupActions(ActionTable& table);

}  // namespace veq
