#pragma once
// The globals that the program reaches by a name formed at run time: the help-id
// series wnr0..wnr10 and vwnr0..vwnr36, the label texts masktex*, the UNC settings
// unc*, the few values the settings files hold and the folder variables of the table
// catalogue. A small table of names, not a free-form store: a name outside it reaches
// nothing.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "xb/value.h"

namespace veq {

using GlobalRef = std::variant<std::string*, double*, int*, bool*>;

// The member of the concern that carries the name (any case); nullopt for a name outside the table.
std::optional<GlobalRef> globalByName(std::string_view name);
// Every name of the table that begins with `prefix` (lower case), in table order.
std::vector<std::string> globalNames(std::string_view prefix);

xb::Value globalValue(const GlobalRef& ref);
// Assigns a value of the member's type (text, number, logical); false when the types differ.
bool setGlobal(const GlobalRef& ref, const xb::Value& v);

}  // namespace veq
