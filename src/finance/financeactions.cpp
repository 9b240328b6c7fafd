/*
 * Fills the action table with the accounting side's entry points, so that callers can start them
 * by a text key without knowing the functions. The key equals the function's name except for
 * "ruecksicherungabschliessen", which calls unterbrocheneRuecksicherungAbschliessen.
 */
#include "finance/financeactions.h"

#include "finance/datevrun.h"
#include "finance/debtoraccounts.h"
#include "finance/dunning.h"
#include "finance/ruecksicherungsprotokoll.h"
#include "finance/turnover.h"
#include "finance/xrechnung.h"
#include "state/actions.h"

namespace veq {

void registerFinanceActions(ActionTable& table) {
    // The lambda only wraps the call: nothing runs while the table is being filled. Whoever looks
    // the action up uses exactly this text, so renaming a key means changing its callers too.
    registerAction(table, "datevaus", [] { datevaus(); });
    registerAction(table, "datevonaus", [] { datevonaus(); });
    registerAction(table, "oposaus", [] { oposaus(); });
    registerAction(table, "xrechnung", [] { xrechnung(); });
    registerAction(table, "deberf", [] { deberf(); });
    // Reached by its name alone: the module's second entry.
    registerAction(table, "debkrerf", [] { debkrerf(); });
    registerAction(table, "debdel", [] { debdel(); });
    registerAction(table, "debdru", [] { debdru(); });
    registerAction(table, "emahnung", [] { emahnung(); });
    registerAction(table, "kauszug", [] { kauszug(); });
    registerAction(table, "mumsatz", [] { mumsatz(); });
    registerAction(table, "rechueb", [] { rechueb(); });
    registerAction(table, "rnrliste", [] { rnrliste(); });
    // Reached by its name alone, at the program's start.
    registerAction(table, "ruecksicherungabschliessen", [] { unterbrocheneRuecksicherungAbschliessen(); });
}

}  // namespace veq
