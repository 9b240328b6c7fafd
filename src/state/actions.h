#pragma once
// The registry of the functions that menu items, dispatchers and hot keys reach by
// name. Each subsystem's module registers its own functions (VEQ_ACTION at namespace
// scope); the menu bar shows an item whose function is not registered as disabled.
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
void registerAction(std::string_view name, ActionFn fn, std::vector<std::string> needs = {});
void registerAction(std::string_view name, ActionFn fn, std::function<bool()> ready);
bool available(std::string_view name);
// Calls the function of `name`; false (nothing called) when none is registered.
bool callAction(std::string_view name);

// The whole table: tests put in the functions they need and restore it afterwards.
ActionTable& actionTable();

struct ActionRegistration {
    ActionRegistration(std::string_view name, ActionFn fn, std::vector<std::string> needs = {}) {
        registerAction(name, std::move(fn), std::move(needs));
    }
};

}  // namespace veq

#define VEQ_ACTION_CAT2(a, b) a##b
#define VEQ_ACTION_CAT(a, b) VEQ_ACTION_CAT2(a, b)
// Registers a function of the module under its name: VEQ_ACTION("artierf", [] { artierf(); });
#define VEQ_ACTION(name, ...) \
    static const ::veq::ActionRegistration VEQ_ACTION_CAT(veqActionRegistration_, __LINE__){name, __VA_ARGS__}
