#include "frame/info.h"

#include <string>

#include "data/readgui.h"
#include "frame/actions.h"
#include "frame/globals.h"
#include "frame/standardframe.h"
#include "ui/getlist.h"

namespace veq {

void info() {
    Globals& G = g();
    ui::GetList gl;
    // The frame lines are the dialog's own: the globals of these names stay as they are.
    const std::string w_rahmtext1 = "Programminformation  ORVA" + std::string(8, ' ');
    const std::string w_rahmtext2 = "Version: " + G.version + "  Stand: " + G.stand + "   ";
    G.wnr = "H3400    ";
    G.titelzeile = "Programminformation ORVA    ";
    G.ovar = "ostatic1";
    standardFrame(gl, w_rahmtext1, w_rahmtext2, G.w_rahmtext3, 2);
    G.esca = false;
    gl.text(10, 30, "VEQ Software");
    gl.text(11, 30, "Musterstraße 1, 12345 Musterstadt");
    gl.text(12, 30, "Telefon 01234 56789-0   Fax 01234 56789-9");
    G.fa = G.fa1 - 1;
    standardButtons(gl);
    gl.text(G.wrow + G.fa, 0, "");
    G.ctitle.clear();
    if (!ReadGuiPGDN(gl, G.titelzeile) || G.esca) G.esca = true;
}

VEQ_ACTION("info", [] { info(); });

}  // namespace veq
