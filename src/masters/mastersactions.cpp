#include "masters/mastersactions.h"

#include "masters/artdel.h"
#include "masters/reorge.h"
#include "state/reorganisation.h"
#include "masters/artdruck.h"
#include "masters/artlilst.h"
#include "masters/artlist.h"
#include "masters/artvklst.h"
#include "masters/artierf.h"
#include "masters/artikelbild.h"
#include "masters/bilddatei.h"
#include "masters/dimtanz.h"
#include "masters/dirtree.h"
#include "masters/floskdel.h"
#include "masters/floskdru.h"
#include "masters/floskerf.h"
#include "masters/formdel.h"
#include "masters/formerf.h"
#include "masters/formlist.h"
#include "masters/formsuche.h"
#include "masters/handovers.h"
#include "masters/lartdel.h"
#include "masters/lagerlst.h"
#include "masters/ldaterf.h"
#include "masters/grarterf.h"
#include "masters/grupdel.h"
#include "masters/gruplist.h"
#include "masters/liefdel.h"
#include "masters/lieflist.h"
#include "masters/ltanz.h"
#include "masters/ltextdel.h"
#include "masters/lterf.h"
#include "masters/memozeig.h"
#include "masters/netprices.h"
#include "masters/pdaterf.h"
#include "masters/personwords.h"
#include "masters/postcodebrowse.h"
#include "masters/persdel.h"
#include "masters/perslist.h"
#include "masters/rgerf.h"
#include "masters/rgerm.h"
#include "masters/rggroups.h"
#include "masters/serbrief.h"
#include "masters/verzanlage.h"
#include "masters/uebaus3.h"
#include "masters/wggroups.h"
#include "state/folders.h"
#include "state/formfields.h"
#include "dbf/workspace.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"
#include "state/framestate.h"

namespace veq {

void registerMastersActions(ActionTable& table) {
    // The article reorganisations for the callers of other folders, which set `doppel`.
    const auto byName = [](ReorgeResult (*fn)(const ReorgeOptions&)) {
        return [fn] {
            ReorgeOptions o;
            o.doppel = g<Reorganisation>().doppel == "J";
            fn(o);
        };
    };
    registerAction(table, "artreorge", byName(artreorge));
    registerAction(table, "artbreorge", byName(artbreorge));
    registerAction(table, "dimreorge", byName(dimreorge));
    registerAction(table, "langreorge", byName(langreorge));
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
    // The postcode directory, and the picker the address checks open by name.
    registerAction(table, "plz", [] { plz(); });
    registerAction(table, "plzwahl", [] { plzwahl(); });
    registerAction(table, "plzwneu", [] { plzwneu(); });
    // The full-text search of the customer and supplier lists (their F12).
    registerAction(table, "pvollsuch(\"K\")", [] { pvollsuch("K"); });
    registerAction(table, "pvollsuch(\"L\")", [] { pvollsuch("L"); });
    // The serial letters' address table and its printing, and the customers' own folders.
    registerAction(table, "serbrief", [] { serbrief(); });
    registerAction(table, "serbriefd", [] { serbriefd(); });
    registerAction(table, "verzanlage", [] { verzanlage(); });
    registerAction(table, "bildupdatea", [] { bildupdatea(); });
    registerAction(table, "perslist", [] { perslist(); });
    // The suppliers: the menu's entry and the supplier list's "F11".
    registerAction(table, "ldaterf", [] { ldaterf(); });
    registerAction(table, "liefdel", [] { liefdel(); });
    registerAction(table, "lieflist", [] { lieflist(); });
    // The group articles.
    registerAction(table, "grarterf", [] { grarterf(); });
    registerAction(table, "grupdel", [] { grupdel(); });
    registerAction(table, "gruplist", [] { gruplist(); });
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
    // The form catalogue: its menu items, and the pickers of the form fields of the
    // customer-service forms and the archive analysis under their calls.
    registerAction(table, "formerf", [] { formerf(); });
    registerAction(table, "formdel", [] { formdel(); });
    registerAction(table, "formlist", [] { formlist(); });
    registerAction(table, "formsuche(\"art\",\"KD\",\"kd_formular\",\"KD\")",
                   [] { placePick(formsuche("art", "KD", g<FormFields>().kd_formular, "KD"), "kd_formular"); });
    registerAction(table, "formsuche(\"Archiv\",\"AS\",\"formular\",\"AS\")",
                   [] { placePick(formsuche("Archiv", "AS", g<FormFields>().formular, "AS"), "formular"); });
    registerAction(table, "xformsuche(\"art\",\"KD\",\"kd_formular\")",
                   [] { placePick(xformsuche("art", "KD", g<FormFields>().kd_formular), "kd_formular"); });
    registerAction(table, "xformsuche(\"Archiv\",\"AS\",\"formular\")",
                   [] { placePick(xformsuche("Archiv", "AS", g<FormFields>().formular), "formular"); });
    registerAction(table, "getleer", [] { getleer(); });
    registerAction(table, "aufsuchef", [] { aufsuchef(); });
    registerAction(table, "faufsuches", [] { faufsuches(); });
    // The notes windows: their hot keys, the customer dialog's button, the note pad's menu
    // item, the markers of the screens and the further entry points by name.
    registerAction(table, "memozeig", [] { memozeig(); });
    registerAction(table, "memozeig3", [] { memozeig(NotesEntry::Memozeig3); });
    registerAction(table, "memozeiga", [] { memozeig(NotesEntry::Memozeiga); });
    registerAction(table, "memozeig1", [] { memozeig1(); });
    // The application's hot key names no job: the window asks for it, never taking
    // whatever job was last in hand. The job screens pass theirs.
    registerAction(table, "memozeig4", [] { memozeig4(std::nullopt); });
    registerAction(table, "memozeig4(nummerdf)", [] {
        const double job = g<Session>().nummerdf;
        memozeig4(job > 0 ? std::optional(xb::str(job, 5, 0)) : std::nullopt);
    });
    // The editor's: the job part of the edited document's alias ("V01234"), the current area.
    registerAction(table, "memozeig4(ovar,substr(calias1,2,5))",
                   [] { memozeig4(xb::substr(dbf::workspace().current().alias(), 2, 5)); });
    registerAction(table, "kmemopruef(.T.)", [] { kmemopruef(true); });
    registerAction(table, "kmemopruef(.F.)", [] { kmemopruef(false); });
    registerAction(table, "kanfrage", [] { kanfrage(); });
    // The older lookups over the caller's FORMULAR (area 44) and BANK (area 43).
    registerAction(table, "uebaus3", [] { uebaus3(); });
    registerAction(table, "formsuch", [] { formsuch(g<FormFields>().older, 0, 0); });
    registerAction(table, "banksuch", [] { banksuch(g<FormFields>().older, 0, 0, 0, 0); });
    registerAction(table, "formwahl", [] { formwahl(); });
    registerAction(table, "bankwahl", [] { bankwahl(); });
}

}  // namespace veq
