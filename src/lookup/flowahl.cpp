/*
 * Shows the text blocks in a pick window and leaves the table on the one chosen. The titles and
 * the search settings are put into the shared state first, then the window runs with the key
 * handler of this file, whose S key opens the search box over the same table.
 */
#include "lookup/flowahl.h"

#include <cctype>
#include <memory>

#include "dbf/workspace.h"
#include "lookup/perssuches.h"
#include "lookup/pickwindow.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/framestate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {

int MyHandlerFlo(const ui::Event& e, ui::Dialog& d, ui::Item*) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    // A function key is no letter, though F4 ends in the byte of "s".
    if (e.mp1 < ui::key::Virtual && std::toupper(e.mp1 & 0xFF) == 'S') {
        perssuches();
        d.redraw();
        return ui::Default;
    }
    if (e.mp1 == ui::key::Enter) return ui::Confirmed;
    if (e.mp1 == ui::key::Esc) return ui::Cancelled;
    return ui::Default;
}

bool flowahl() {
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    Workstation& ws = g<Workstation>();
    d.esca = false;
    d.titelzeile = xb::padr("Auswahl Textbaustein", 24);
    d.wnr = xb::padr("H0801", 9);
    s.browsetitel = "Auswahlanzeige der Textbausteine\u00a0\u00a0   ";
    g<FrameState>().ctitle = xb::padr("Auswahl der Textbausteine", 35);
    s.stype = "C";
    // Needed before the window is described, because `marginRow` below is computed from `fa`.
    ws.fa = ws.fa1 - 1;
    // When no work area has the name in `baudatei`, the current area is browsed instead.
    dbf::WorkArea* named = dbf::workspace().select(xb::alltrim(g<DocumentContext>().baudatei));
    dbf::WorkArea& blocks = named ? *named : dbf::workspace().current();
    // Taken before the window can move the record, so that a cancel can return to it.
    TablePlace before(blocks);

    PickWindow w;
    w.texts.push_back({1, 3, s.browsetitel, true, true});
    w.texts.push_back({1, 60, d.wnr, true, false});
    w.source = pickSource(
        blocks, {{xb::padr("Textbausteinskürzel", 29), "ARTSCH", 15}, {"Beschreibung Bausteintext", "ARTTEXT1", 50}});
    w.rows = g<FrameState>().wrow1;
    w.marginRow = ws.wrow + ws.fa;
    w.buttons = {okButton(), cancelButton(), helpButton(), searchButton()};
    w.hotKeys = {helpKey()};
    w.handler = MyHandlerFlo;
    const bool ok = runPickWindow(w, g<FrameState>().ctitle);
    // Written from the window's own result, over whatever a search box left in `esca`.
    d.esca = !ok;
    if (!ok) before.restore();
    return ok;
}

}  // namespace veq
