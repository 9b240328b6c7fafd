#include "masters/mastersactions.h"

#include "masters/artdel.h"
#include "masters/artdruck.h"
#include "masters/artlilst.h"
#include "masters/artlist.h"
#include "masters/artvklst.h"
#include "masters/artierf.h"
#include "masters/artikelbild.h"
#include "masters/bilddatei.h"
#include "masters/dimtanz.h"
#include "masters/dirtree.h"
#include "masters/handovers.h"
#include "masters/lartdel.h"
#include "masters/lagerlst.h"
#include "masters/ldaterf.h"
#include "masters/liefdel.h"
#include "masters/lieflist.h"
#include "masters/ltanz.h"
#include "masters/netprices.h"
#include "masters/pdaterf.h"
#include "masters/persdel.h"
#include "masters/perslist.h"
#include "masters/rgerf.h"
#include "masters/rgerm.h"
#include "masters/rggroups.h"
#include "masters/wggroups.h"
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
    // The product, discount and calculation groups, and the record dialogs their
    // pickers' "~Neu" open.
    registerAction(table, "rgerf", [] { rgerf(); });
    registerAction(table, "rgdel", [] { rgdel(); });
    registerAction(table, "rgdru", [] { rgdru(); });
    registerAction(table, "rgerm", [] { rgerm(); });
    registerAction(table, "preisrab", [] { preisrab(); });
    registerAction(table, "wgerf", [] { wgerf(); });
    registerAction(table, "wgdel", [] { wgdel(); });
    registerAction(table, "wgdru", [] { wgdru(); });
    registerAction(table, "wgneu", [] { wgneu(); });
    registerAction(table, "rgneu", [] { rgneu(); });
    registerAction(table, "kgneu", [] { kgneu(); });
    // Deleting one article, or a supplier's whole assortment.
    registerAction(table, "artdel", [] { artdel(); });
    registerAction(table, "lartdel", [] { lartdel(); });
    // The price list and the stock list.
    registerAction(table, "artvklst", [] { artvklst(); });
    registerAction(table, "lagerlst", [] { lagerlst(); });
    // The article lists and the overview of the article file.
    registerAction(table, "artlist", [] { artlist(); });
    registerAction(table, "lartlist", [] { lartlist(); });
    registerAction(table, "artlilst", [] { artlilst(); });
}

}  // namespace veq
