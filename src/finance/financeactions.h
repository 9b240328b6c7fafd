#pragma once
// The menu actions of the accounting side: the exports and the receivables.
#include "state/actions.h"

namespace veq {

// "Übergabe an ~DATEV" and "Übergabe an DATEV-~Online"; the chart of debtor accounts
// ("~Erfassung", "~Löschung" and "~Druck Debitorenkonten "), "Einzel~mahnung" and
// "K~ontoauszug".
void registerFinanceActions(ActionTable& table);

}  // namespace veq
