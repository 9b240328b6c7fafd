/*
 * Deletes long texts in a loop: the key dialog, a seek for the text, a confirmation showing its
 * first line, then deleteLongText. The dialogs report cancelling through `esca`, and longTextPass
 * turns each outcome into Step::Next, which asks for another round, or Step::End, which leaves.
 * deleteLongText works in two phases, locking every line before it marks the first, so a refused
 * lock leaves nothing half deleted.
 */
#include "masters/ltextdel.h"

#include <cstdint>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "masters/ltextsuch.h"
#include "masters/masterkit.h"
#include "masters/sharedtable.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq {

namespace {

bool longTextKeyDialog(std::string& lkz, std::string& artschdf) {
    const Workstation& w = g<Workstation>();
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Eingabe Liefererkürzel    ");
    gl.get(10 + w.hz, 30, ui::anchor(lkz, "lkz"), "!!").withValid([&lkz] { return supplierCode(lkz); });
    gl.text(11.5, 5, "Eingabe Langtextschlüssel   ");
    gl.get(11.5 + w.hz, 30, ui::anchor(artschdf, "artschdf"), "!!!!!!!!").withValid([&lkz, &artschdf] {
        // The result is not used: the field lets the user go on even when no text was chosen, and
        // longTextPass seeks again and reports a missing text.
        ltextsuch1(lkz, artschdf);
        refreshRunning();
        return true;
    });
    frameButtons(gl);
    return ReadGui(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

bool confirmed(const dbf::WorkArea& lt, std::string& antwort2) {
    const Workstation& w = g<Workstation>();
    g<DialogState>().wnr = "H0061";
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, fieldText(lt, "LTNR") + " " + fieldText(lt, "LTEXT") + " vom: " + xb::dtoc(lt.fieldGet("DATUM").date()));
    gl.text(11.5, 5, "Soll der Langtext gelöscht werden J/N  ");
    gl.get(11.5 + w.hz, 45, ui::anchor(antwort2, "antwort2"), "!").withValid(oneOf(antwort2, "JN"));
    frameButtons(gl);
    return ReadGui(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

Step longTextPass(std::string& antwort2) {
    DialogState& d = g<DialogState>();
    std::string lkz = "  ", artschdf(8, ' ');
    g<Session>().faktart = "L";
    d.titelzeile = g<Workstation>().w_rahmtext1;
    d.wnr = "H0060";
    if (!longTextKeyDialog(lkz, artschdf)) return Step::End;
    g<Session>().lkz = lkz;
    if (!seekLongText(lkz, artschdf)) {
        d.wnr = "H0063";
        nbox(g<Messages>().wz, "H0063", 1, {"Langtext nicht gefunden"});
        return Step::Next;
    }
    // The seek above has left LANGTEXT on the text's first line, which is the one shown.
    if (!confirmed(dbf::workspace().area(area::LANGTEXT), antwort2)) return Step::End;
    if (antwort2 != "J") return Step::Next;
    try {
        // A refused lock ends the action without a further message; a failed write is reported
        // first and then ends it as well.
        if (!deleteLongText(lkz, artschdf)) return Step::End;
    } catch (const std::exception& e) {
        d.wnr = "H0063";
        nbox(g<Messages>().wz, "H0063", 3,
             {"Der Langtext konnte nicht gelöscht werden:", e.what(), "Er ist unverändert erhalten"});
        return Step::End;
    }
    return Step::Next;
}

}  // namespace

bool deleteLongText(const std::string& lkz, const std::string& ltnr) {
    const KeepSelected keep;
    dbf::WorkArea& lt = dbf::workspace().select(area::LANGTEXT);
    // Frees the locks on every way out. It is declared before `change` and so destroyed after it,
    // which keeps the lines locked until the change has ended.
    struct Release {
        dbf::WorkArea& a;
        ~Release() {
            try {
                a.unlock();
            } catch (...) {
                // the failure being reported is the first one
            }
        }
    } release{lt};
    std::vector<std::uint32_t> lines;
    for (bool on = seekLongText(lkz, ltnr); on && ofLongText(lkz, ltnr); lt.skip(1)) {
        // The change has not begun at this point, so returning only has to release the locks.
        if (!reclockAlso()) return false;
        // Checked again under the lock, because another workstation may have altered or deleted
        // the line between reading and locking it.
        if (ofLongText(lkz, ltnr) && !lt.deleted()) lines.push_back(static_cast<std::uint32_t>(lt.recno()));
    }
    dbf::TableChange change(lt);
    // The walk through the index is over; the marks are set by record number. An empty list marks
    // nothing and still returns true.
    for (const std::uint32_t r : lines) {
        lt.goTo(r);
        lt.deleteRecord();
    }
    return true;
}

void ltextdel() {
    const LockGivesUp givingUp;  // a lock held elsewhere gives up the text, never the program
    Workstation& w = g<Workstation>();
    DialogState& d = g<DialogState>();
    g<Session>().stype = "LT";
    w.w_rahmtext1 = "Löschung von Langtexten aus der Langtextdatei";
    w.w_rahmtext2.clear();
    dbf::WorkArea* lt = sharedTable(area::LANGTEXT, "LANGTEXT", g<Folders>().veqpfad, {"LANGTEXT"}, "H");
    if (!lt) return;
    lt->setOrder(1);
    std::string antwort = "J", antwort2 = "N";
    // The initial J lets the first pass run unasked. Step::End leaves before the question is put.
    while (antwort == "J" && longTextPass(antwort2) == Step::Next) {
        d.wnr = "H0062";
        d.titelzeile = w.w_rahmtext1;
        if (!askAgain(antwort, "Noch eine Löschung J/N   ", 3 + w.hz, 29, d.titelzeile) || d.esca) break;
    }
    // Leaves LANGTEXT selected, whatever the dialogs had selected; the early return above does not
    // come here.
    dbf::workspace().select(area::LANGTEXT);
}

}  // namespace veq
