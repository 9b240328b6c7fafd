// Printer deletion: printers of the master marked deleted, one per pass.
#include "data/areas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/actions.h"
#include "frame/globals.h"
#include "print/dialogframe.h"
#include "print/printerf.h"
#include "xb/text.h"

namespace veq {

void printdel() {
    Globals& G = g();
    G.w_rahmtext1 = "Löschung von Druckern aus der Druckerstammdatei \u00a0\u00a0\u00a0";
    G.w_rahmtext2 = "   ";
    std::string antwort = "J";
    dbf::WorkArea& a = dbf::workspace().select(area::DRUCKTAB);
    if (!a.used()) {
        if (!openDrucktab()) return;
        a.setFilter(".not. dele()");
    }
    while (antwort == "J") {
        G.wnr = xb::padr("H0860", 9);
        G.titelzeile = xb::padr("Druckerlöschung", 19);
        G.drucker1 = std::string(8, ' ');
        std::string loeschen = "N";
        ui::GetList gl;
        print::frameTop(gl);
        gl.text(10, 5, xb::padr("VEQ-Drucker", 23));
        gl.get(10 + G.hz, 25, ui::anchor(G.drucker1, "drucker1"), "!!!!!!!!").withValid([] {
            drucksuch2(g().drucker1, 1);
            return true;
        });
        gl.text(11.5, 5, xb::padr("Soll dieser Drucker wirklich gelöscht werden J/N", 50));
        gl.get(11.5 + G.hz, 50, ui::anchor(loeschen, "loeschen"), "!").withValid(print::oneOf(loeschen, "JN"));
        print::frameButtons(gl);
        G.lStatus = ReadGui(gl, G.titelzeile);
        if (!G.lStatus || G.esca) {
            G.esca = true;
            return;
        }
        if (loeschen == "J" && a.fieldGet("DRUCKNAME").text() == G.drucker1 && !a.eof() && reclock()) {
            a.deleteRecord();
            a.commit();
        }

        G.wnr = xb::padr("H0861", 8);
        G.lStatus = print::askAgain(antwort, "Noch eine Löschung J/N", 3 + G.hz, 29, G.titelzeile);
        if (!G.lStatus || G.esca) {
            G.esca = true;
            return;
        }
    }
}

VEQ_ACTION("printdel", [] { printdel(); });

}  // namespace veq
