/*
 * Keeps named functions in one table and calls them by name. Names are put in lower case both on
 * registering and on looking up, so a new lookup must do the same.
 */
#include "state/actions.h"

#include "xb/text.h"

namespace veq {

ActionTable& actionTable() {
    // Created on the first call, so it exists however early a registration runs.
    static ActionTable table;
    return table;
}

void registerAction(ActionTable& table, std::string_view name, ActionFn fn, std::vector<std::string> needs) {
    // The whole entry is replaced, including any `ready` test of an earlier registration.
    table[xb::lower(name)] = ActionEntry{std::move(fn), std::move(needs), {}};
}

void registerAction(std::string_view name, ActionFn fn, std::vector<std::string> needs) {
    registerAction(actionTable(), name, std::move(fn), std::move(needs));
}

void registerAction(ActionTable& table, std::string_view name, ActionFn fn, std::function<bool()> ready) {
    table[xb::lower(name)] = ActionEntry{std::move(fn), {}, std::move(ready)};
}

void registerAction(std::string_view name, ActionFn fn, std::function<bool()> ready) {
    registerAction(actionTable(), name, std::move(fn), std::move(ready));
}

bool available(std::string_view name) {
    const auto& table = actionTable();
    auto it = table.find(xb::lower(name));
    if (it == table.end()) return false;
    // The check follows the needs of the needs: if A needs B and B needs an unregistered C, A is
    // unavailable too.
    for (const auto& n : it->second.needs)
        if (!available(n)) return false;
    return !it->second.ready || it->second.ready();
}

bool callAction(std::string_view name) {
    auto& table = actionTable();
    auto it = table.find(xb::lower(name));
    if (it == table.end()) return false;
    ActionFn fn = it->second.fn;  // a copy: the function may register others
    fn();
    return true;
}

}  // namespace veq
