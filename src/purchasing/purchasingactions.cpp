#include "purchasing/purchasingactions.h"

#include "purchasing/bestell.h"
#include "state/actions.h"

namespace veq {

// The material order list of the print menu and of the editor's Ctrl+B.
void registerPurchasingActions(ActionTable& table) { registerAction(table, "bestell", [] { bestell(); }); }

}  // namespace veq
