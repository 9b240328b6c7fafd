#pragma once
// The registry of the functions that menu items, dispatchers and hot keys reach by
// name. Each folder puts its functions in with one registerXxxActions(ActionTable&),
// and the program calls those in one list (app/registration.h), as do the tests that
// need the menu; the menu bar shows an item whose function is not registered as disabled.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace veq {

using ActionFn = std::function<void()>;
struct ActionEntry {
    ActionFn fn;
    std::vector<std::string> needs;
    std::function<bool()> ready;  // decides at the moment of asking, when the needs depend on settings
};
using ActionTable = std::map<std::string, ActionEntry, std::less<>>;

// Registers `fn` under `name` (compared without regard to case); a later registration
// of the same name replaces the earlier one. A function that the callers call with a
// fixed argument is registered under its call: "reorg(.F.)" is the reorganisation as
// the menu calls it, "reorg(.T.)" as the hot key does, "liefer(0)" the delivery note.
// `needs` names the functions `fn` calls by name: it is available only with them.
void registerAction(ActionTable& table, std::string_view name, ActionFn fn, std::vector<std::string> needs = {});
void registerAction(std::string_view name, ActionFn fn, std::vector<std::string> needs = {});
void registerAction(ActionTable& table, std::string_view name, ActionFn fn, std::function<bool()> ready);
void registerAction(std::string_view name, ActionFn fn, std::function<bool()> ready);
bool available(std::string_view name);
// Calls the function of `name`; false (nothing called) when none is registered.
bool callAction(std::string_view name);

// The whole table: tests put in the functions they need and restore it afterwards.
ActionTable& actionTable();

}  // namespace veq
