#include "sales/salesactions.h"

#include "sales/aufdru2.h"
#include "sales/aufdru4.h"
#include "sales/aufdru33.h"
#include "sales/aufdru35.h"
#include "sales/bv.h"
#include "sales/bvfakt.h"
#include "sales/bvfikon.h"
#include "sales/bvumsatz.h"
#include "sales/flosuch1.h"
#include "sales/kdaufcount.h"
#include "sales/rapport.h"
#include "state/actions.h"
#include "state/serviceorder.h"

namespace veq {

// The cash sale, the turnover list, the monthly posting, the receipt's firm constants and
// the customer-service form.
void registerSalesActions(ActionTable& table) {
    registerAction(table, "bv", [] { bv(); });
    registerAction(table, "bvumsatz", [] { bvumsatz(); });
    registerAction(table, "bvfakt", [] { bvfakt(); });
    registerAction(table, "bvfikon", [] { bvfikon(); });
    registerAction(table, "aufdru2", [] { aufdru2(); });
    registerAction(table, "aufdru4", [] { aufdru4(); });
    registerAction(table, "aufdru35", [] { aufdru35(); });
    // The service program's own form, order counter and text-block search, bound to no
    // menu item: reached by name.
    registerAction(table, "aufdru33", [] { aufdru33(); });
    registerAction(table, "kdaufcount", [] { kdaufcount(); });
    registerAction(table, "flosuch1", [] { flosuch1(g<ServiceOrder>().formulardf); });
    registerAction(table, "actaltR", [] { actaltR(); });
}

}  // namespace veq
