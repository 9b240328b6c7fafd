#include "masters/mastersactions.h"

#include "masters/artikelbild.h"
#include "masters/handovers.h"
#include "masters/ldaterf.h"
#include "masters/liefdel.h"
#include "masters/lieflist.h"
#include "masters/pdaterf.h"
#include "masters/persdel.h"
#include "masters/perslist.h"
#include "state/framestate.h"

namespace veq {

void registerMastersActions(ActionTable& table) {
    registerAction(table, "pdaterfneu", [] { pdaterfneu(); });
    // The customer list's "F11 Neuer Kunde": one customer, then back to the list.
    registerAction(table, "pdaterf", [] {
        FrameState& fs = g<FrameState>();
        const bool bridge2 = fs.bridge2;
        fs.bridge2 = true;
        pdaterf();
        fs.bridge2 = bridge2;
    });
    registerAction(table, "persdel", [] { persdel(); });
    registerAction(table, "bildupdatea", [] { bildupdatea(); });
    registerAction(table, "perslist", [] { perslist(); });
    // The suppliers: the menu's entry and the supplier list's "F11".
    registerAction(table, "ldaterf", [] { ldaterf(); });
    registerAction(table, "liefdel", [] { liefdel(); });
    registerAction(table, "lieflist", [] { lieflist(); });
    // The hand-overs of the current customer or supplier.
    registerAction(table, "poffice", [] { poffice(); });
    registerAction(table, "pmail", [] { pmail(); });
    registerAction(table, "purl", [] { purl(); });
}

}  // namespace veq
