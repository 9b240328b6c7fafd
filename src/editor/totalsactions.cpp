/*
 * Connects command names with the editor's totals, title, group and numbering functions. Commands
 * that need the open editor's Vormaske are wrapped in onEditor; the others are registered as plain
 * calls. Two small adapters prepare the call for the totals window: one starts a new walk, the
 * other shows a walk already made.
 */
#include "editor/totalsactions.h"

#include "editor/calls.h"
#include "editor/editorstate.h"
#include "editor/actaltu.h"
#include "editor/grvorein.h"
#include "editor/pauschaufschlag.h"
#include "editor/summzeige.h"
#include "editor/teilsumme.h"
#include "editor/vorgrupp.h"
#include "editor/vorkop.h"
#include "editor/vornum.h"
#include "editor/vorver.h"
#include "editor/zielsumme.h"
#include "print/anmaske1.h"
#include "state/document.h"

namespace veq {

namespace {

// F6: the whole document.
void jobTotal(Vormaske& v) {
    TotalsCall call;
    call.fx = "f6";
    call.mittitel = v.istitel;
    // A default range starts at the first line, has no upper line number and sets no factors of
    // its own, so the job's apply.
    summzeige(v, call, TotalsRange{});
}

// The balancing check's window after each of its walks: shown for the target sum only,
// the printouts' checks compute without a window.
void balancingWindow(Vormaske& v) {
    if (!targetSumRunning()) return;
    TotalsCall call;
    call.fx = "f8";
    call.mittitel = v.istitel;
    v.summen.summtext1 = g<DocumentContext>().summtext1;
    v.summen.lzabfrage = false;
    // Uses the figures of the walk just made instead of walking again, together with the wage
    // answer already held in v.
    showTotals(v, call, lastWalk(), v.lzantwort);
}

}  // namespace

void registerTotalsActions(ActionTable& table) {
    registerAction(table, cmd::summzeige, onEditor(jobTotal));
    // This plain name is a different entry from cmd::summzeige above: that one walks the document,
    // this one only displays the last walk.
    registerAction(table, "summzeige", onEditor(balancingWindow));
    registerAction(table, cmd::vteilsumme1, onEditor([](Vormaske& v) { vteilsumme1(v); }));
    registerAction(table, cmd::vzielsumme1, onEditor([](Vormaske& v) { vzielsumme1(v); }));
    registerAction(table, cmd::pauschaufschlag, [] { pauschaufschlag(); });
    registerAction(table, "VORGRUPP", onEditor([](Vormaske& v) { VORGRUPP(v, true); }));
    registerAction(table, "grvorein", onEditor([](Vormaske& v) { grvorein(v); }));
    registerAction(table, "gruppeingabe", onEditor([](Vormaske& v) { gruppeingabe(v); }));
    registerAction(table, cmd::vorkop, [] { vorkop(); });
    registerAction(table, cmd::vorver, [] { vorver(); });
    registerAction(table, cmd::actaltU, [] { actaltU(); });
    registerAction(table, "vornum", [] { vornum(); });
    registerAction(table, "vortit2", [] { vortit2(); });
}

}  // namespace veq
