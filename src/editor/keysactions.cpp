/*
 * Binds the names used by key handler, buttons and menus to the functions that do the work.
 * Commands that need the editor's state are wrapped in onEditor, which supplies the Vormaske; the
 * others are bound directly. The lambdas drop the return values, so a caller by name learns
 * results only through shared state. The names are matched as text at run time and have to agree
 * with the callers' spelling.
 */
#include "editor/keysactions.h"

#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/editorstate.h"
#include "editor/keycopper.h"
#include "editor/keyentry.h"
#include "editor/keymarks.h"
#include "editor/keys.h"
#include "editor/ids.h"
#include "editor/keysinterface.h"
#include "editor/keysmail.h"
#include "editor/keysoffice.h"
#include "editor/montlese.h"
#include "state/session.h"

namespace veq {

void registerKeyActions(ActionTable& table) {
    registerAction(table, "keyB", onEditor([](Vormaske& v) { keyB(v); }));
    registerAction(table, "keyD", onEditor([](Vormaske& v) { keyD(v); }));
    registerAction(table, "keyT", onEditor([](Vormaske& v) { keyT(v); }));
    registerAction(table, "keyU", onEditor([](Vormaske& v) { keyU(v); }));
    registerAction(table, "keyF", [] { keyF(); });
    registerAction(table, "keyG", onEditor([](Vormaske& v) { keyG(v); }));
    registerAction(table, "keyJ", [] { keyJ(); });
    registerAction(table, "keyM", onEditor([](Vormaske& v) { keyM(v); }));
    registerAction(table, "keyO", [] { keyO(); });
    registerAction(table, "keyP", [] { keyP(); });
    registerAction(table, "keyR", [] { keyR(); });
    registerAction(table, "keyZ", onEditor([](Vormaske& v) { keyZ(v); }));
    registerAction(table, "keyESC", [] { keyESC(); });
    registerAction(table, "keyL", onEditor([](Vormaske& v) { keyL(v); }));
    registerAction(table, "keyStern", onEditor([](Vormaske& v) { keyStern(v); }));
    registerAction(table, "keyW", onEditor([](Vormaske& v) { keyW(v); }));
    registerAction(table, "keyY", [] { keyY(); });
    // The mkey commands take no Vormaske: they belong to the order table, which has no title
    // handling.
    registerAction(table, "mkeyEsc", [] { mkeyEsc(); });
    registerAction(table, "mkeyL", [] { mkeyL(); });
    registerAction(table, "mkeyStern", [] { mkeyStern(); });
    registerAction(table, "mkeyM", [] { mkeyM(); });
    registerAction(table, "keyEnter", onEditor([](Vormaske& v) { keyEnter(v); }));
    registerAction(table, "keyA", onEditor([](Vormaske& v) { keyA(v); }));
    registerAction(table, "keyN", onEditor([](Vormaske& v) { keyN(v); }));
    registerAction(table, "keyQ", onEditor([](Vormaske& v) { keyQ(v); }));
    registerAction(table, "keyS", onEditor([](Vormaske& v) { keyS(v); }));
    registerAction(table, "keyC", onEditor([](Vormaske& v) { keyC(v); }));
    registerAction(table, "keyX", onEditor([](Vormaske& v) { keyX(v); }));
    registerAction(table, cmd::office, [] { office(); });
    registerAction(table, cmd::voffice, [] { voffice(); });
    // Called by name, popfile3 only shows the file choice, as the chosen name is dropped here;
    // voffice calls the function itself to get it.
    registerAction(table, "popfile3", [] { popfile3(); });
    registerAction(table, "vflowahl", [] { vflowahl(); });
    registerAction(table, cmd::mail, [] { mail(); });
    registerAction(table, cmd::keyshf1, onEditor([](Vormaske& v) { keyshf1(v); }));
    // This is the command of menu item 9 in interfaceItems.
    registerAction(table, "ids", [] { ids(); });
    // keyM reaches the fitter hours under exactly this name; without the entry it would only give
    // the signal of a missing function.
    registerAction(table, "MONTLESE", onEditor([](Vormaske& v) { MONTLESE(v); }));
}

}  // namespace veq
