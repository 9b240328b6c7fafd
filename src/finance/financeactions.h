#pragma once
// The menu actions of the accounting side: the exports and the receivables, and the
// e-invoice the invoice calls.
#include "state/actions.h"

namespace veq {

// "Übergabe an ~DATEV" and "Übergabe an DATEV-~Online"; the chart of debtor accounts
// ("~Erfassung", "~Löschung" and "~Druck Debitorenkonten "), "Einzel~mahnung" and
// "K~ontoauszug"; `xrechnung`.
void registerFinanceActions(ActionTable& table);

}  // namespace veq
