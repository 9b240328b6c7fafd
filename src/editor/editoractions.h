#pragma once
// The functions of this folder that other folders reach by name.
#include "state/actions.h"

namespace veq {

void registerEditorActions(ActionTable& table);

}  // namespace veq
