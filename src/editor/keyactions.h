#pragma once
// Key actions that commands bind for the time their dialogs run (F10 as a selection help
// while a line is entered, and so on), put back to none when they end.
#include <functional>

namespace veq {

void setKeyAction(int code, std::function<void()> action);
void clearKeyAction(int code);
// Runs the action bound to `code`; false when none is.
bool runKeyAction(int code);

}  // namespace veq
