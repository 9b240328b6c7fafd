#pragma once
// The menu actions of the accounting side.
#include "state/actions.h"

namespace veq {

// The chart of debtor accounts ("~Erfassung", "~Löschung" and "~Druck Debitorenkonten "),
// "Einzel~mahnung" and "K~ontoauszug".
void registerFinanceActions(ActionTable& table);

}  // namespace veq
