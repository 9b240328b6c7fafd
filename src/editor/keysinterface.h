#pragma once
// The interface menu of the editor: one digit chooses an import into, or an export of,
// the open document.
#include <vector>

#include "editor/editorstate.h"

namespace veq {

// The menu's items: label, digit and the function run; the shop export only when the
// document has the field IDS.
struct InterfaceItem {
    const char* label;
    char choice;
    const char* command;
};
std::vector<InterfaceItem> interfaceItems(bool withIds);

bool keyshf1(Vormaske& v);

}  // namespace veq
