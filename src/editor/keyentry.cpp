/*
 * Each command prepares the shared state that the line entry reads, runs that entry through
 * callOrSignal(cmd::vorein) and then tidies up. `kor` tells correction from new entry, `teildf`
 * carries the title number of the current line, and `satzneu` is set where the line display has to
 * follow. keyS is the exception: it only asks for a number and moves the cursor.
 */
#include "editor/keyentry.h"

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/keyactions.h"
#include "editor/keys.h"
#include "editor/linefields.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/runstate.h"
#include "state/wertmaske.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {

namespace {

// Record 0 stands for no remembered position. The area is selected even when the cursor is not
// moved.
void restoreRecord(int area, double recno) {
    dbf::WorkArea& a = dbf::workspace().select(area);
    if (a.used() && recno > 0) a.goTo(static_cast<std::uint32_t>(recno));
}

// "Noch eine Neueingabe J/N": whether the user wants another line.
bool anotherLine(Vormaske& v) {
    // A left dialog counts as no, but `antwort` may then still hold "J", so the caller must go by
    // the result.
    DialogState& ds = g<DialogState>();
    ds.titelzeile = "Eingabe neuer Datensatz";
    ds.wnr = "H1008";
    ui::GetList q;
    q.text(1, 60, ds.wnr);
    q.text(3, 5, "Noch eine Neueingabe J/N");
    q.get(3 + g<Workstation>().hz, 31, ui::anchor(v.antwort, "antwort"), "!").withValid(oneOf(v.antwort, "JN"));
    const bool ok = ReadGui(q, ds.titelzeile) && !ds.esca;
    return ok && v.antwort == "J";
}

}  // namespace

bool keyEnter(Vormaske& v) {
    dbf::WorkArea& doc = document(v);
    v.kor = true;
    v.keyq = false;
    v.teildf = lineText(doc, "TEIL");
    g<DocumentContext>().voreinkor = true;
    callOrSignal(cmd::vorein);
    document(v);
    return true;
}

bool keyA(Vormaske& v) {
    // Declared before the bindings are cleared, since it copies them when built; F9 and F10 come
    // back on every return.
    const HotKeysKept kept;
    g<RunState>().artstamm = true;
    clearKeyAction(ui::key::fn(10));
    dbf::Workspace& ws = dbf::workspace();
    v.kundeakt = ws.area(area::PERSDAT).used() ? ws.area(area::PERSDAT).recno() : 0;
    dbf::WorkArea& doc = document(v);
    v.aktrecord = doc.recno();
    v.kor = true;
    v.teildf = lineText(doc, "TEIL");
    clearKeyAction(ui::key::fn(9));
    v.keyq = false;
    callOrSignal(cmd::vorein);
    restoreRecord(area::PERSDAT, v.kundeakt);
    // The document comes last, because restoreRecord leaves its area selected.
    restoreRecord(v.vorselect, v.aktrecord);
    g<DialogState>().esca = false;
    g<RunState>().artstamm = false;
    v.satzneu = true;
    return true;
}

bool keyN(Vormaske& v) {
    DocumentContext& dc = g<DocumentContext>();
    v.kor = false;
    v.isnkey = true;
    dbf::WorkArea& doc = document(v);
    byLineNumber(doc);
    v.teildf = lineText(doc, "TEIL");
    dc.artschdf = std::string(15, ' ');
    dc.voreinkor = false;
    v.antwort = "J";
    // With 0 the restoreRecord call in the loop does nothing until a record has been noted.
    v.actrecno = 0;
    while (v.antwort == "J") {
        g<RunState>().voresc = false;
        g<Wertmaske>().menge1df = 1;
        // Without the line entry there is nothing to loop over.
        if (!callOrSignal(cmd::vorein)) break;
        // `kor` was set to false above, so true here means the entry switched to correction; the
        // command then ends without asking for another line.
        if (v.kor) return true;
        v.isnkey = true;
        // With `voreinkor` set the question is skipped and the loop goes round again while
        // `antwort` is "J". Otherwise anything but a confirmed "J" writes "N", which ends the loop
        // even after a cancelled question.
        if (!dc.voreinkor && !anotherLine(v)) {
            v.antwort = "N";
            v.isnkey = false;
            g<Wertmaske>().ga1df = "N";
            v.gruppga = "N";
        }
        dc.artschdf = std::string(15, ' ');
        restoreRecord(v.vorselect, v.actrecno);
        v.satzneu = true;
    }
    g<Wertmaske>().ga1df = "N";
    v.isnkey = false;
    // Cancelling the last question may leave `esca` set, and the next dialog would take it for its
    // own.
    g<DialogState>().esca = false;
    return true;
}

bool keyQ(Vormaske& v) {
    dbf::WorkArea& doc = document(v);
    v.keyq = true;
    g<Wertmaske>().keyq = true;
    // Padded to 15 characters, the same width as the blank key keyN sets.
    g<DocumentContext>().artschdf = xb::padr(lineText(doc, "ARTSCH"), 15);
    v.kor = true;
    callOrSignal(cmd::vorein);
    // Both flags are set only for the duration of the entry; one left on would make the next entry
    // read as another Q command.
    v.keyq = false;
    g<Wertmaske>().keyq = false;
    document(v);
    v.satzneu = true;
    return true;
}

bool keyS(Vormaske& v) {
    DialogState& ds = g<DialogState>();
    v.suchstring = 0;
    ds.wnr = g<DocumentContext>().vwnr[12] + "     ";
    ds.titelzeile = "Suche Zeile";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, " Suche:");
    gl.get(3 + g<Workstation>().hz, 13, ui::anchor(v.suchstring, "suchstring"), "999999");
    const bool ok = ReadGui(gl, ds.titelzeile) && !ds.esca;
    // Cleared after the result is taken, so that a cancelled search does not carry over into a
    // later dialog.
    ds.esca = false;
    // Leaving the search leaves the cursor where it was.
    if (!ok) return true;
    dbf::WorkArea& doc = document(v);
    doc.seek(xb::Value(v.suchstring, 0), true);
    return true;
}

}  // namespace veq
