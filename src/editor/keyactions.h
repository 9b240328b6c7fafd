#pragma once
// Key actions that commands bind for the time their dialogs run (F10 as a selection help
// while a line is entered, and so on), put back to none when they end.
#include <functional>

namespace veq {

void setKeyAction(int code, std::function<void()> action);
void clearKeyAction(int code);
// Runs the action bound to `code`; false when none is.
bool runKeyAction(int code);
// The action bound to `code`, empty when none is.
std::function<void()> keyAction(int code);

// Puts back, when it ends, the bindings of F9 and F10 that it found: a command may
// clear or rebind them for its dialog without leaving the editor's keys changed.
class HotKeysKept {
public:
    HotKeysKept();
    ~HotKeysKept();
    HotKeysKept(const HotKeysKept&) = delete;
    HotKeysKept& operator=(const HotKeysKept&) = delete;

private:
    std::function<void()> f9_, f10_;
};

}  // namespace veq
