/*
 * Shows the program information as a dialog that takes no input: the frame lines, with version and
 * date stamp from the session, are built locally, the fixed maker's lines are placed, and the read
 * loop runs until the user confirms or cancels.
 */
#include "frame/info.h"

#include <string>

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/getlist.h"

namespace veq {

void info() {
    ui::GetList gl;
    // The frame lines are the dialog's own: the globals of these names stay as they are.
    const std::string w_rahmtext1 = "Programminformation  ORVA" + std::string(8, ' ');
    const std::string w_rahmtext2 = "Version: " + g<Session>().version + "  Stand: " + g<Session>().stand + "   ";
    g<DialogState>().wnr = "H3400    ";
    g<DialogState>().titelzeile = "Programminformation ORVA    ";
    g<StartUp>().ovar = "ostatic1";
    standardFrame(gl, w_rahmtext1, w_rahmtext2, g<Workstation>().w_rahmtext3, 2);
    // Cleared before the read, because the code below it only sets it: a true left by an earlier
    // dialog would make a confirmed one count as cancelled.
    g<DialogState>().esca = false;
    gl.text(10, 30, "VEQ Software");
    gl.text(11, 30, "Musterstraße 1, 12345 Musterstadt");
    gl.text(12, 30, "Telefon 01234 56789-0   Fax 01234 56789-9");
    frameButtons(gl);
    g<FrameState>().ctitle.clear();
    if (!ReadGuiPGDN(gl, g<DialogState>().titelzeile) || g<DialogState>().esca) g<DialogState>().esca = true;
}

}  // namespace veq
