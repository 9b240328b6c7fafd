#pragma once
// The submenu dispatchers of the document, printout, entry and text-block items: each
// sets the document context, calls one function of another subsystem by name, does
// what the editor asked for when it returns (a printout is called directly) and
// closes the work areas its function leaves open. All answer true.
#include <string>
#include <string_view>
#include <vector>

#include "state/actions.h"

namespace veq {

// The help id variable wnr0 .. wnr10 of a number built at run time (wnr9 included).
std::string& wnrVar(int n);

// The names of every dispatcher, in the order of their module.
const std::vector<std::string>& dispatcherNames();
// Puts every dispatcher into the registry; each one puts back the action values it set.
void registerDispatchers(ActionTable& table);
// Runs one by name; false when there is no such dispatcher.
bool dispatch(std::string_view name);

// The module's entry function: does nothing.
void u_menues();

}  // namespace veq
