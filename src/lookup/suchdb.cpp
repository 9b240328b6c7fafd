#include "lookup/suchdb.h"

#include <memory>

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "lookup/pickerservices.h"
#include "lookup/pickwindow.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/pickers.h"
#include "state/session.h"

namespace veq {

namespace {

using LineOutcome = LineChoice::Outcome;

std::shared_ptr<ui::WorkAreaSource> documentLines(dbf::WorkArea& doc) {
    return pickSource(doc, {
                               {"M", "M", 1},
                               {"Zeile", "APOS", 4},
                               {"Menge", "MENGE", 4},
                               {"TL", "TEIL", 1},
                               {"SA", "GA", 1},
                               {"Art.schlüssel", "ARTSCH", 10},
                               {"Artikeltext 1", "ARTTEXT1", 20},
                               {"Artikeltext 2", "ARTTEXT2", 20},
                               {"Pos-Nr", "EPOS", 6},
                               {"Min", "MIN", 5},
                               {"Lohn", "LOHN", 7},
                               {"Preis", "BPREIS", 6},
                               {"EK-Preis", "NPREIS", 6},
                           });
}

}  // namespace

LineChoice suchdb(double apossuche, int p_select) {
    PickerState& p = g<PickerState>();
    DialogState& d = g<DialogState>();
    dbf::WorkArea& doc = selectArea(p_select);
    TablePlace before(doc);
    doc.setOrder(1);
    const bool found = doc.seek(xb::Value(apossuche, 0), true);
    if (found && !p.tsuche) {
        p.aposver3 = fieldNumber(doc, "APOS") + 1;
        return {LineOutcome::Found, fieldNumber(doc, "APOS")};
    }
    if (apossuche == 0) {
        // The first line in line order, whatever order the lines were stored in.
        doc.goTop();
        p.aposver3 = fieldNumber(doc, "APOS") + 1;
    }

    d.esca = false;
    g<FrameState>().ctitle = d.titelzeile = "Auswahl der Zeilennummer";
    g<Session>().browsetitel = "Anzeige der Zeilen";
    d.wnr = d.wnr9;
    p.calias1 = doc.alias();

    PickWindow w;
    pickHeading(w, g<Session>().browsetitel, 2, 120, "\u00a0\u00a0", false);
    w.source = documentLines(doc);
    w.buttons = lineBrowseButtons();
    w.hotKeys = lineBrowseHotKeys();
    w.handler = pickerServices().MyHandler;
    const bool ok = runPickWindow(w, d.titelzeile);

    // The browse leaves the document selected; a take-over may have selected the copy's
    // source, which is the browsed table there.
    dbf::WorkArea& shown = selectArea(p_select);
    if (!ok) {
        d.esca = true;
        before.restore();
        return {LineOutcome::Cancelled, 0};
    }
    const double line = fieldNumber(shown, "APOS");
    p.aposneu = line + 10;
    return {LineOutcome::Chosen, line};
}

}  // namespace veq
