#include "editor/keyactions.h"

#include <map>

namespace veq {

namespace {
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

}  // namespace veq
