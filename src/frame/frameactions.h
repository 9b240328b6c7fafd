#pragma once
// The functions of this folder that menu items, dispatchers and hot keys reach by name.
#include "state/actions.h"

namespace veq {

void registerFrameActions(ActionTable& table);

}  // namespace veq
