/*
 * Enters the editor's functions into the action table under the names by which other folders call
 * them. Plain entries call a function without arguments or with the document area, while entries
 * wrapped in onEditor work on a Vormaske handed to them. The remaining groups of editor commands
 * are added to the same table at the end. The strings are the contract with the callers: renaming
 * a C++ function is harmless, renaming its string breaks each call by that name.
 */
#include "editor/editoractions.h"

#include "common/keys.h"
#include "editor/actalto.h"
#include "editor/aufmass.h"
#include "editor/calls.h"
#include "editor/detailansicht.h"
#include "editor/editorstate.h"
#include "editor/keyshf5.h"
#include "editor/keysactions.h"
#include "editor/requests.h"
#include "editor/totalsactions.h"
#include "editor/voreinactions.h"
#include "editor/vorerf1.h"
#include "editor/vortext.h"
#include "editor/dteinles.h"
#include "editor/vorflosk.h"
#include "editor/vortext2.h"
#include "editor/vortext3.h"
#include "editor/vormaske.h"
#include "editor/vormask4.h"
#include "lookup/pickerservices.h"
#include "state/areas.h"

namespace veq {

// The editor and its measurements as the document openers, the printouts and the
// editor's own commands call them.
void registerEditorActions(ActionTable& table) {
    registerAction(table, "vorerf1", [] { vorerf1(); });
    // The bracketed part belongs to the name and is not evaluated: the area is fixed in the
    // lambda, so another area would need an entry of its own.
    registerAction(table, "vormaske(8)", [] { vormaske(area::DOCUMENT); });
    registerAction(table, "amassex", [] { amassex(); });
    registerAction(table, "massaddi(8)", [] { massaddi(area::DOCUMENT); });
    registerAction(table, "amassaddi(8)", [] { amassaddi(area::DOCUMENT); });
    registerAction(table, "actaltm", [] { actaltm(); });
    registerAction(table, "actaltz", [] { actaltz(); });
    registerAction(table, "actaltO", [] { actaltO(); });
    // The lambda gets the Vormaske as its parameter instead of capturing one, so no reference to a
    // particular editor is stored in the table.
    registerAction(table, "actaltL", onEditor([](Vormaske& v) { actaltL(v); }));
    registerAction(table, "detailansicht", [] { detailansicht(); });
    registerAction(table, "vortitel", [] { vortitel(); });
    registerAction(table, "selecte(8)", [] { selecte(area::DOCUMENT); });
    registerAction(table, "funkzeige", [] { funkzeige(); });
    registerAction(table, "vorhelp", [] { vorhelp(); });
    registerAction(table, "baustelle", [] { baustelle(); });
    registerAction(table, "xcop", [] { xcop(); });
    registerAction(table, "aufpruef", [] { aufpruef(); });
    registerAction(table, "vdruck", [] { vdruck(); });
    registerAction(table, "vsumme", onEditor([](Vormaske& v) { vsumme(v); }));
    // The conversion, sum and similar commands get only the requests member, so through their
    // argument they can change nothing else of the editor.
    registerAction(table, "vtoa", onEditor([](Vormaske& v) { vtoa(v.requests); }));
    registerAction(table, "vtor", onEditor([](Vormaske& v) { vtor(v.requests); }));
    registerAction(table, "vtol", onEditor([](Vormaske& v) { vtol(v.requests); }));
    registerAction(table, "vteilsumme", onEditor([](Vormaske& v) { vteilsumme(v.requests); }));
    registerAction(table, "vzielsumme", onEditor([](Vormaske& v) { vzielsumme(v.requests); }));
    registerAction(table, "vueber", onEditor([](Vormaske& v) { vueber(v.requests); }));
    registerAction(table, "varteti", onEditor([](Vormaske& v) { varteti(v.requests); }));
    // Texts of the document: the line entry's text key words and Ctrl+T of the editor.
    registerAction(table, "vortext", onEditor([](Vormaske& v) { vortext(v); }));
    registerAction(table, "vordim", [] { vordim(); });
    registerAction(table, "vortext2d", [] { vortext2d(); });
    registerAction(table, "vortext2t", [] { vortext2t(); });
    // Uses the constant from calls.h, so the name registered and the name called cannot drift
    // apart.
    registerAction(table, cmd::vortext2s, [] { vortext2s(); });
    // The letter keys T and D (textkenn), F (the text block), the take-over after a new
    // article line, and the memo views reached by name.
    registerAction(table, "vortext2", onEditor([](Vormaske& v) { vortext2(v); }));
    registerAction(table, "vorflosk", onEditor([](Vormaske& v) { vorflosk(v); }));
    registerAction(table, "vorflos2", onEditor([](Vormaske& v) { vorflos2(v); }));
    registerAction(table, "VORFLOS1", onEditor([](Vormaske& v) { VORFLOS1(v); }));
    // The lambda drops the function's answer; what the take-over did reaches the caller through
    // the Vormaske, such as its satzneu.
    registerAction(table, "dteinles", onEditor([](Vormaske& v) { dteinles(v); }));
    registerAction(table, "arttextcrlese", onEditor([](Vormaske& v) { arttextcrlese(v); }));
    registerAction(table, "arttextcrlese1", onEditor([](Vormaske& v) { arttextcrlese1(v); }));
    registerAction(table, "vortext2m", onEditor([](Vormaske& v) { vortext2m(v); }));
    registerAction(table, cmd::keyshf5, [] { keyshf5(); }, {"liefer"});
    // The key overview is also handed over as a direct function, besides its name in the table,
    // for callers that go through the picker services.
    pickerServices().detailansicht = detailansicht;
    // These functions fill the same table, so a new name must be checked against their entries as
    // well as those above.
    registerTotalsActions(table);
    registerKeyActions(table);
    registerPricingActions(table);
    registerVoreinActions(table);
}

}  // namespace veq
