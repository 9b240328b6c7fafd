#include "finance/financeactions.h"

#include "finance/datevrun.h"
#include "finance/xrechnung.h"
#include "state/actions.h"

namespace veq {

void registerFinanceActions(ActionTable& table) {
    registerAction(table, "datevaus", [] { datevaus(); });
    registerAction(table, "datevonaus", [] { datevonaus(); });
    registerAction(table, "xrechnung", [] { xrechnung(); });
}

}  // namespace veq
