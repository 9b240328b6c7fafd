/*
 * Keeps one table of actions by key code for the whole program. HotKeysKept copies two entries
 * when it is built and restores them when it goes out of scope, so nested ones unwind in the right
 * order.
 */
#include "editor/keyactions.h"

#include <map>

#include "ui/keys.h"

namespace veq {

namespace {
// Built on first use, so a binding made during static initialisation finds it ready.
std::map<int, std::function<void()>>& bound() {
    static std::map<int, std::function<void()>> actions;
    return actions;
}
}  // namespace

void setKeyAction(int code, std::function<void()> action) { bound()[code] = std::move(action); }
void clearKeyAction(int code) { bound().erase(code); }

bool runKeyAction(int code) {
    auto it = bound().find(code);
    if (it == bound().end() || !it->second) return false;
    const auto action = it->second;  // the action may rebind its own key
    action();
    return true;
}

std::function<void()> keyAction(int code) {
    auto it = bound().find(code);
    return it == bound().end() ? std::function<void()>() : it->second;
}

namespace {
// An empty action means there was no binding, so the entry is removed.
void putBack(int code, const std::function<void()>& action) {
    if (action)
        setKeyAction(code, action);
    else
        clearKeyAction(code);
}
}  // namespace

HotKeysKept::HotKeysKept() : f9_(keyAction(ui::key::fn(9))), f10_(keyAction(ui::key::fn(10))) {}
HotKeysKept::~HotKeysKept() {
    putBack(ui::key::fn(9), f9_);
    putBack(ui::key::fn(10), f10_);
}

}  // namespace veq
