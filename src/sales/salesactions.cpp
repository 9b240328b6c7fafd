#include "sales/salesactions.h"

#include "sales/aufdru2.h"
#include "sales/bv.h"
#include "sales/bvfakt.h"
#include "sales/bvfikon.h"
#include "sales/bvumsatz.h"
#include "state/actions.h"

namespace veq {

// The cash sale, the turnover list, the monthly posting, the receipt's firm constants and
// the customer-service form.
void registerSalesActions(ActionTable& table) {
    registerAction(table, "bv", [] { bv(); });
    registerAction(table, "bvumsatz", [] { bvumsatz(); });
    registerAction(table, "bvfakt", [] { bvfakt(); });
    registerAction(table, "bvfikon", [] { bvfikon(); });
    registerAction(table, "aufdru2", [] { aufdru2(); });
}

}  // namespace veq
