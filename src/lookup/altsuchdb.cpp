#include "lookup/altsuchdb.h"

#include <memory>

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "lookup/pickerservices.h"
#include "lookup/pickwindow.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/pickers.h"
#include "state/session.h"
#include "state/workstation.h"

namespace veq {

bool altsuchdb(double apossuche, int aposx) {
    PickerState& p = g<PickerState>();
    DialogState& d = g<DialogState>();
    dbf::WorkArea& source = dbf::workspace().current();
    TablePlace before(source);
    if (source.seek(xb::Value(apossuche, 0), false)) return true;
    if (aposx == 1)
        source.goTop();
    else
        source.seek(xb::Value(p.apos2df, 0), false);

    g<Session>().browsetitel = "Anzeige der Zeilen";
    g<FrameState>().ctitle = d.titelzeile = "Auswahl der Zeilennummer";
    d.wnr = d.wnr9;
    d.esca = false;
    p.calias1 = source.alias();

    PickWindow w;
    pickHeading(w, g<Session>().browsetitel, 2, 120, "\u00a0\u00a0", false);
    w.source = pickSource(source, {{"M", "M", 1},
                                   {"Zeile", "APOS", 6},
                                   {"Pos.Nr", "EPOS", 6},
                                   {"SA", "GA", 2},
                                   {"Art.schlüssel", "ARTSCH", 15},
                                   {"Artikeltext", "ARTTEXT1", 0}});
    w.rows = g<FrameState>().wrow1;
    w.marginRow = g<Workstation>().wrow + g<Workstation>().fa;
    w.buttons = lineBrowseButtons();
    w.hotKeys = lineBrowseHotKeys();
    w.handler = pickerServices().MyHandler;
    const bool ok = runPickWindow(w, g<FrameState>().ctitle);

    if (!ok) {
        d.esca = true;
        before.restore();
        return false;
    }
    (aposx == 1 ? p.apos2df : p.apos3df) = fieldNumber(source, "APOS");
    return true;
}

}  // namespace veq
