#pragma once
// The editor's totals, title, group, copy, move and numbering commands in the registry.
#include "state/actions.h"

namespace veq {

void registerTotalsActions(ActionTable& table);

}  // namespace veq
