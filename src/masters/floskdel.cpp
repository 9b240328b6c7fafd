#include "masters/floskdel.h"

#include <string>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/blocktable.h"
#include "masters/floskerf.h"
#include "masters/masterkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string deletionTitle() { return xb::padr("Löschung von " + blockWord() + "bausteinen", 30); }

void notFound(const std::string& artschdf) {
    g<DialogState>().wnr = "H0822";
    nbox(g<Messages>().wz, "H0822", 1, {blockWord() + "baustein " + xb::padr(artschdf, 15) + " nicht gefunden "});
}

bool blockDeleteKey(std::string& artschdf) {
    DialogState& d = g<DialogState>();
    d.wnr = "H0820";
    d.titelzeile = deletionTitle();
    std::string description;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Eingabe " + blockWord() + "baustein ");
    gl.get(10 + g<Workstation>().hz, 30, ui::anchor(artschdf, "artschdf"), std::string(15, '!'))
        .withValid([&artschdf, &description] {
            flosuch(artschdf, description);
            refreshRunning();
            return true;
        });
    frameButtons(gl);
    return ReadGui(gl, d.titelzeile) && !d.esca;
}

bool blockDeleteConfirmed(const dbf::WorkArea& blocks, std::string& antwort2) {
    DialogState& d = g<DialogState>();
    d.wnr = "H0821";
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    gl.text(1, 60, d.wnr);
    gl.text(3, 5, blockWord() + "baustein: " + fieldText(blocks, "ARTSCH") + " " + fieldText(blocks, "ARTTEXT1"));
    gl.text(4.5, 5, xb::padr("Soll der " + blockWord() + "baustein gelöscht werden J/N", 45));
    gl.get(4.5 + hz, 52, ui::anchor(antwort2, "antwort2"), "!").withValid(oneOf(antwort2, "JN"));
    return ReadGui(gl, xb::padr("Löschung Baustein", 20)) && !d.esca;
}

Step deleteOneBlock(std::string& antwort2) {
    g<DialogState>().esca = false;
    std::string artschdf(15, ' ');
    if (!blockDeleteKey(artschdf)) return Step::End;
    const std::string key = xb::upper(xb::alltrim(artschdf));
    if (!seekBlock(key)) {
        notFound(artschdf);
        return Step::Next;
    }
    dbf::WorkArea& blocks = dbf::workspace().area(area::FLOSKEL);
    if (!blockDeleteConfirmed(blocks, antwort2)) return Step::End;
    if (antwort2 != "J") return Step::Next;
    dbf::workspace().select(area::FLOSKEL);
    const RecordLock lock;
    if (!lock.held()) return Step::End;
    // Read again under the lock: another workstation may have deleted or renamed it.
    if (blocks.deleted() || xb::upper(xb::alltrim(fieldText(blocks, "ARTSCH"))) != key) {
        notFound(artschdf);
        return Step::Next;
    }
    blocks.deleteRecord();
    return Step::Next;
}

}  // namespace

void floskdel() {
    const LockGivesUp givingUp;  // a lock held elsewhere gives up the text, never the program
    DialogState& d = g<DialogState>();
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Löschung von Textbausteinen";
    w.w_rahmtext2.clear();
    const BlockTable table;
    if (!table.area()) return;
    std::string antwort = "J", antwort2 = "N";
    while (antwort == "J") {
        if (deleteOneBlock(antwort2) == Step::End) {
            d.esca = true;
            return;
        }
        d.wnr = "H0823";
        if (!askAgain(antwort, "Noch eine Löschung J/N", 3 + w.hz, 29, xb::padr("Löschung Baustein", 20)) ||
            d.esca) {
            d.esca = true;
            return;
        }
    }
}

}  // namespace veq
