/*
 * Runs the article search dialog and hands its entries to the full-text search through the shared
 * ArticleSearch state. The field checks write into that same state while the dialog runs, then
 * redraw it so the user sees the result. volltext() is reached only once a round is confirmed with
 * term 1 filled.
 */
#include "lookup/xfsuche.h"

#include <string>

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "lookup/artindex.h"
#include "lookup/liefsuch.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

// The supplier field's check: a code not on file is chosen in the supplier browse.
bool checkSupplier() {
    ArticleSearch& s = g<ArticleSearch>();
    SupplierFields f;
    f.lkz = s.lieferdf;
    // Without a choice the typed code stays as it is; a chosen one is padded to the field's two
    // characters.
    if (const auto chosen = liefsuch(s.lieferdf, f)) s.lieferdf = xb::padr(*chosen, 2);
    // The supplier browse's cancel belongs to the browse, not to this dialog.
    g<DialogState>().esca = false;
    if (ui::Dialog* d = ui::runningDialog()) d->redraw();
    // The check never holds the user in the field, even when no supplier was chosen.
    return true;
}

bool termChecked(int variante) {
    umlautkorrekt(variante);
    if (ui::Dialog* d = ui::runningDialog()) d->redraw();
    return true;
}

bool askTerms() {
    ArticleSearch& s = g<ArticleSearch>();
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    gl.text(8, 100, "H0003");
    gl.text(10.5, 5, "Lieferer");
    gl.get(10.5 + hz, 30, ui::anchor(s.lieferdf, "lieferdf"), "!!").withValid(checkSupplier);
    gl.text(10.5, 40, "leer = alle Lieferer");
    gl.text(12, 5, "Suchbegriff 1");
    gl.get(12 + hz, 30, ui::anchor(s.suche1, "suche1")).withValid([] { return termChecked(1); });
    gl.text(13.5, 5, "Suchbegriff 2");
    gl.get(13.5 + hz, 30, ui::anchor(s.suche2, "suche2")).withValid([] { return termChecked(2); });
    frameButtons(gl);
    return ReadGui1(gl, g<DialogState>().titelzeile);
}

}  // namespace

bool umlautkorrekt(int) { return true; }

bool xfsuche() {
    ArticleSearch& s = g<ArticleSearch>();
    DialogState& d = g<DialogState>();
    d.esca = false;
    s.suche1 = s.suche2 = std::string(30, ' ');
    s.lieferdf = "  ";
    d.titelzeile = "Eingabe des/der Suchbegriffe";
    // Blanking suche1 above guarantees a first round. With term 1 blank, term 2 "ROHR" and
    // supplier "AB", the next round starts with blank terms but still shows "AB".
    while (xb::alltrim(s.suche1).empty()) {
        if (!askTerms()) {
            d.esca = true;
            return false;
        }
        // Term 2 alone is not enough: both are asked again.
        if (xb::alltrim(s.suche1).empty()) s.suche2 = std::string(30, ' ');
    }
    // Set only after confirmation, so a cancelled dialog leaves the previous lieferex standing.
    s.lieferex = s.lieferdf;
    return volltext();
}

}  // namespace veq
