#include "exchange/exchangeactions.h"

#include "editor/editorstate.h"
#include "exchange/gaebein.h"

namespace veq {

void registerExchangeActions(ActionTable& table) {
    // The editor's interface menu.
    registerAction(table, "gaebein", onEditor([](Vormaske& v) { gaebein(v); }));
}

}  // namespace veq
