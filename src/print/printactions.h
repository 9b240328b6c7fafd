#pragma once
// The functions of this folder that menu items, dispatchers and hot keys reach by name.
#include "state/actions.h"

namespace veq {

void registerPrintActions(ActionTable& table);
// The document print walk and the balancing check (part of registerPrintActions).
void registerPrintWalkActions(ActionTable& table);

}  // namespace veq
