#include "masters/mastersactions.h"

#include "masters/artdruck.h"
#include "masters/artierf.h"
#include "masters/artikelbild.h"
#include "masters/bilddatei.h"
#include "masters/dimtanz.h"
#include "masters/dirtree.h"
#include "masters/floskdel.h"
#include "masters/floskdru.h"
#include "masters/floskerf.h"
#include "masters/handovers.h"
#include "masters/ldaterf.h"
#include "masters/liefdel.h"
#include "masters/lieflist.h"
#include "masters/ltanz.h"
#include "masters/ltextdel.h"
#include "masters/lterf.h"
#include "masters/pdaterf.h"
#include "masters/persdel.h"
#include "masters/perslist.h"
#include "state/folders.h"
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
    // The article entry, and what the article search and the value mask use of it.
    registerAction(table, "artierf", [] { artierf(); });
    registerAction(table, "artdruck", [] { artdruck(); });
    registerAction(table, "bilddateia", [] { bilddateia(); });
    registerAction(table, "bilddela", [] { bilddela(); });
    registerAction(table, "dimtanz", [] { dimtanz(); });
    registerAction(table, "LTANZ", [] { LTANZ(); });
    registerAction(table, "dirtree", [] { dirtree(g<Folders>().bildpfad); });
    // Long texts and text blocks; the block actions run through the dispatchers flosmenu1..6.
    registerAction(table, "lterf", [] { lterf(); });
    registerAction(table, "ltextdel", [] { ltextdel(); });
    registerAction(table, "floskerf", [] { floskerf(); });
    registerAction(table, "floskdru", [] { floskdru(); });
    registerAction(table, "floskdel", [] { floskdel(); });
}

}  // namespace veq
