#include "finance/financeactions.h"

#include "finance/datevrun.h"
#include "state/actions.h"

namespace veq {

void registerFinanceActions(ActionTable& table) {
    registerAction(table, "datevaus", [] { datevaus(); });
    registerAction(table, "datevonaus", [] { datevonaus(); });
}

}  // namespace veq
