// The editor's functions that other subsystems reach by name.
#include "data/areas.h"
#include "editor/actalto.h"
#include "editor/aufmass.h"
#include "editor/detailansicht.h"
#include "editor/editorstate.h"
#include "editor/keys.h"
#include "editor/requests.h"
#include "editor/vorerf1.h"
#include "editor/vormaske.h"
#include "frame/actions.h"

namespace veq {

namespace {

// Runs `fn` on the open editor; outside an editor run there is nothing to ask.
template <typename Fn>
ActionFn onEditor(Fn fn) {
    // `fn` is copied into the action, but the editor is looked up at each call. The action
    // therefore works on the editor open at that moment and does nothing when there is none.
    return [fn] {
        if (Vormaske* v = currentEditor()) fn(*v);
    };
}

}  // namespace

VEQ_ACTION("vorerf1", [] { vorerf1(); });
// The "(8)" belongs to the registered name and is not parsed here; the area comes from the
// constant in the lambda. A caller has to use the name exactly as written, brackets included.
VEQ_ACTION("vormaske(8)", [] { vormaske(area::DOCUMENT); });
VEQ_ACTION("amassex", [] { amassex(); });
VEQ_ACTION("massaddi(8)", [] { massaddi(area::DOCUMENT); });
VEQ_ACTION("amassaddi(8)", [] { amassaddi(area::DOCUMENT); });
VEQ_ACTION("actaltm", [] { actaltm(); });
VEQ_ACTION("actaltz", [] { actaltz(); });
VEQ_ACTION("actaltO", [] { actaltO(); });
VEQ_ACTION("actaltL", onEditor([](Vormaske& v) { actaltL(v); }));
VEQ_ACTION("detailansicht", [] { detailansicht(); });
VEQ_ACTION("vortitel", [] { vortitel(); });
VEQ_ACTION("selecte(8)", [] { selecte(area::DOCUMENT); });
VEQ_ACTION("funkzeige", [] { funkzeige(); });
VEQ_ACTION("vorhelp", [] { vorhelp(); });
VEQ_ACTION("baustelle", [] { baustelle(); });
VEQ_ACTION("xcop", [] { xcop(); });
VEQ_ACTION("aufpruef", [] { aufpruef(); });
VEQ_ACTION("vdruck", [] { vdruck(); });
// The lambdas drop the functions' bool results, so a caller by name learns the outcome only from
// the state they set. vsumme takes the whole editor because its flag `f6summe` lies there, while
// the requests below need only `v.requests`.
VEQ_ACTION("vsumme", onEditor([](Vormaske& v) { vsumme(v); }));
VEQ_ACTION("vtoa", onEditor([](Vormaske& v) { vtoa(v.requests); }));
VEQ_ACTION("vtor", onEditor([](Vormaske& v) { vtor(v.requests); }));
VEQ_ACTION("vtol", onEditor([](Vormaske& v) { vtol(v.requests); }));
VEQ_ACTION("vteilsumme", onEditor([](Vormaske& v) { vteilsumme(v.requests); }));
VEQ_ACTION("vzielsumme", onEditor([](Vormaske& v) { vzielsumme(v.requests); }));
VEQ_ACTION("vueber", onEditor([](Vormaske& v) { vueber(v.requests); }));
VEQ_ACTION("varteti", onEditor([](Vormaske& v) { varteti(v.requests); }));

}  // namespace veq
