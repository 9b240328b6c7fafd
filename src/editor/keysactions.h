#pragma once
#include "state/actions.h"

namespace veq {

// The editor's letter commands, its hand-overs and its interface menu, under the names
// its key handler and buttons call.
void registerKeyActions(ActionTable& table);

}  // namespace veq
