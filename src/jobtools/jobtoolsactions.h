#pragma once
// The job tools' functions in the action registry.
#include "state/actions.h"

namespace veq {

void registerJobtoolsActions(ActionTable& table);

}  // namespace veq
