#include "lookup/registration.h"

#include "data/myhandler.h"
#include "lookup/detail.h"
#include "lookup/kdsuchn.h"
#include "lookup/numsuch.h"
#include "lookup/padatsuch.h"
#include "lookup/persdruck.h"
#include "lookup/perssuches.h"
#include "lookup/pickerservices.h"
#include "state/actions.h"
#include "state/dialogstate.h"
#include "state/lookup.h"

namespace veq {

void registerLookupActions(ActionTable& table) {
    // The document functions open the picked job's document again after their own work.
    registerAction(table, "aopen", [] { aopen(); });

    // The search box of the dialogs' S key and the pickers' key handler.
    searchBoxes().perssuches = [] { return perssuches(); };
    pickerServices().MyHandler = MyHandler;
    // The customer and supplier lookup: the detail window, the sheets, the number fields.
    registerAction(table, "detail", [] { detail(); });
    registerAction(table, "dsgvo", [] { dsgvo(); });
    registerAction(table, "druckdetail(\"VORDAT\",0)", [] { druckdetail("VORDAT", 0); });
    registerAction(table, "druckdetail(\"AVORDAT\",0)", [] { druckdetail("AVORDAT", 0); });
    registerAction(table, "persdruck()", [] { persdruck(); });
    registerAction(table, "persdruck(9)", [] { persdruck(9); });
    registerAction(table, "persdruck(10)", [] { persdruck(10); });
    registerAction(table, "persdruck(161)", [] { persdruck(161); });
    // The number fields hold their entry in `persnrsuch`.
    auto entry = [] {
        const xb::Value& v = g<DialogState>().persnrsuch;
        return v.isText() ? v.text() : std::string();
    };
    registerAction(table, "kdsuchn(persnrsuch,\"Q\",.T.)", [entry] { kdsuchn(entry(), "Q", true); });
    registerAction(table, "kdsuchn(persnrsuch,\"Q\",.F.)", [entry] { kdsuchn(entry(), "Q", false); });
    registerAction(table, "padatsuch(cpersnrdf)", [] { padatsuch(g<LookupState>().cpersnrdf); });
}

}  // namespace veq
