#include "finance/financeactions.h"

#include "finance/xrechnung.h"

namespace veq {

void registerFinanceActions(ActionTable& table) { registerAction(table, "xrechnung", [] { xrechnung(); }); }

}  // namespace veq
