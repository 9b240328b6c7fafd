#include "sales/salesactions.h"

#include "sales/bv.h"
#include "sales/bvfakt.h"
#include "sales/bvfikon.h"
#include "sales/bvumsatz.h"
#include "state/actions.h"

namespace veq {

// The cash sale, the turnover list, the monthly posting and the receipt's firm constants.
void registerSalesActions(ActionTable& table) {
    registerAction(table, "bv", [] { bv(); });
    registerAction(table, "bvumsatz", [] { bvumsatz(); });
    registerAction(table, "bvfakt", [] { bvfakt(); });
    registerAction(table, "bvfikon", [] { bvfikon(); });
}

}  // namespace veq
