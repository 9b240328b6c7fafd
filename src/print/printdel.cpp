// Printer deletion: printers of the master marked deleted, one per pass.
#include "common/dialogkit.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "print/printerf.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/printoptions.h"
#include "state/workstation.h"
#include "xb/text.h"

namespace veq {

void printdel() {
    g<Workstation>().w_rahmtext1 = "Löschung von Druckern aus der Druckerstammdatei \u00a0\u00a0\u00a0";
    g<Workstation>().w_rahmtext2 = "   ";
    std::string antwort = "J";
    dbf::WorkArea& a = dbf::workspace().select(area::DRUCKTAB);
    if (!a.used()) {
        if (!openDrucktab()) return;
        a.setFilter(".not. dele()");
    }
    while (antwort == "J") {
        g<DialogState>().wnr = xb::padr("H0860", 9);
        g<DialogState>().titelzeile = xb::padr("Druckerlöschung", 19);
        g<PrintOptions>().drucker1 = std::string(8, ' ');
        std::string loeschen = "N";
        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, xb::padr("VEQ-Drucker", 23));
        gl.get(10 + g<Workstation>().hz, 25, ui::anchor(g<PrintOptions>().drucker1, "drucker1"), "!!!!!!!!").withValid([] {
            drucksuch2(g<PrintOptions>().drucker1, 1);
            return true;
        });
        gl.text(11.5, 5, xb::padr("Soll dieser Drucker wirklich gelöscht werden J/N", 50));
        gl.get(11.5 + g<Workstation>().hz, 50, ui::anchor(loeschen, "loeschen"), "!").withValid(startsWithOneOf(loeschen, "JN"));
        frameButtons(gl);
        g<DialogState>().lStatus = ReadGui(gl, g<DialogState>().titelzeile);
        if (!g<DialogState>().lStatus || g<DialogState>().esca) {
            g<DialogState>().esca = true;
            return;
        }
        if (loeschen == "J" && a.fieldGet("DRUCKNAME").text() == g<PrintOptions>().drucker1 && !a.eof() && reclock()) {
            a.deleteRecord();
            a.commit();
        }

        g<DialogState>().wnr = xb::padr("H0861", 8);
        g<DialogState>().lStatus = askAgain(antwort, "Noch eine Löschung J/N", 3 + g<Workstation>().hz, 29, g<DialogState>().titelzeile);
        if (!g<DialogState>().lStatus || g<DialogState>().esca) {
            g<DialogState>().esca = true;
            return;
        }
    }
}

}  // namespace veq
