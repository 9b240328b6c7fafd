/*
 * Binds the editor's action names to its functions in one table, so that callers holding only a
 * name can start them. Entries that work on the running editor go through onEditor and receive its
 * Vormaske; the rest are plain calls without arguments. The names are matched as text, so a
 * changed spelling here has to be changed at the callers too, and the compiler reports no
 * mismatch.
 */
#include "editor/voreinactions.h"

#include "editor/calls.h"
#include "editor/editorstate.h"
#include "editor/kdartsuch.h"
#include "editor/planlisten.h"
#include "editor/uglueber.h"
#include "editor/vorein.h"

namespace veq {

void registerVoreinActions(ActionTable& table) {
    registerAction(table, cmd::vorein, onEditor([](Vormaske& v) { vorein(v); }));
    registerAction(table, "dblclickvorein", [] { dblclickvorein(); });
    registerAction(table, "dblclickexit", [] { dblclickexit(); });
    registerAction(table, "artlese", [] { artlese(); });
    registerAction(table, "artakt", onEditor([](Vormaske& v) { artakt(v); }));
    registerAction(table, "artaktl", onEditor([](Vormaske& v) { artaktl(v); }));
    registerAction(table, "vormask3", onEditor([](Vormaske& v) { vormask3(v); }));
    registerAction(table, "kdartsuch", [] { kdartsuch(); });
    registerAction(table, "kddetail", [] { kddetail(); });
    // The interface menu's readers of article lists.
    registerAction(table, "gisueber", onEditor([](Vormaske& v) { gisueber(v); }));
    registerAction(table, "digisueber", onEditor([](Vormaske& v) { digisueber(v); }));
    registerAction(table, "badplan", onEditor([](Vormaske& v) { badplan(v); }));
    registerAction(table, "uglueber", onEditor([](Vormaske& v) { uglueber(v); }));
}

}  // namespace veq
