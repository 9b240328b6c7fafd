#include "exchange/exchangeactions.h"

#include "exchange/d4tein.h"
#include "exchange/datprot.h"

namespace veq {

// "~Übernahme": the DATANORM import and its protocol.
void registerExchangeActions(ActionTable& table) {
    registerAction(table, "d4tein1", [] { d4tein1(); });
    registerAction(table, "datprot", [] { datprot(); });
}

}  // namespace veq
