#include "exchange/exchangeactions.h"

#include "editor/editorstate.h"
#include "exchange/d4tein.h"
#include "exchange/datprot.h"
#include "exchange/gaebein.h"

namespace veq {

void registerExchangeActions(ActionTable& table) {
    // "~Übernahme": the DATANORM import and its protocol.
    registerAction(table, "d4tein1", [] { d4tein1(); });
    registerAction(table, "datprot", [] { datprot(); });
    // The editor's interface menu.
    registerAction(table, "gaebein", onEditor([](Vormaske& v) { gaebein(v); }));
}

}  // namespace veq
