/*
 * Prints a report form the user names, again and again until the question is answered with
 * something other than "J" or a window is left. The name travels from the saved variables through
 * the window into formname33, is saved again, checked and passed to rrdruck(). Leaving is reported
 * through esca, not through the return value.
 */
#include "sales/aufdru33.h"

#include <string>

#include "common/dialogkit.h"
#include "common/savedvars.h"
#include "data/readgui.h"
#include "print/pkorval.h"
#include "sales/kdformdialog.h"
#include "sales/kdformpruef.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/formfields.h"
#include "state/printoptions.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kEigeneListenTitel = "Ausdruck Eigene Listen";

// The form window; false when it was left.
bool formfenster() {
    DialogState& ds = g<DialogState>();
    FormFields& ff = g<FormFields>();
    g<Workstation>().w_rahmtext1 = "Druck eines eigenen Formulars";
    g<Workstation>().w_rahmtext2 = "";
    ui::GetList gl;
    frameTop(gl);
    gl.text(5, 5, "Formular eingeben");
    gl.get(5 + g<Workstation>().hz, 30, ui::anchor(ff.formname33, "formname33"), "!!!!!!!!");
    frameButtons(gl);
    return ReadGuiPGDN(gl, ds.titelzeile) && !ds.esca;
}

}  // namespace

bool aufdru33() {
    DialogState& ds = g<DialogState>();
    DocumentContext& dc = g<DocumentContext>();
    FormFields& ff = g<FormFields>();
    std::string antwort = "J";
    while (antwort == "J") {
        ds.esca = false;
        // Blanked first, so that nothing from the pass before remains when no saved name is found.
        ff.formname33 = std::string(8, ' ');
        restoreVariables(kdformDatei(), [](std::string_view n) { return n.starts_with("formname"); });
        // Brought back to the eight places of the input field: "abc" becomes "ABC" and five
        // blanks.
        ff.formname33 = xb::padr(xb::upper(ff.formname33), 8);
        ds.wnr = "H2920";
        dc.wnr7 = "H2926";
        dc.wnr8 = "H2924";
        ds.titelzeile = kEigeneListenTitel;
        if (!formfenster()) {
            ds.esca = true;
            return true;
        }
        const std::string name = xb::alltrim(ff.formname33);
        // Saved before the check, so even a name without a form is proposed next time.
        saveVariables(kdformDatei(), "formname");
        // A missing form is told once, by the check; the question then decides.
        if (formnamepruef(ff.formname33)) {
            g<PrintOptions>().schacht = "N";
            rrdruck(name, "R");
        }
        // Cleared after printing, so that the test below sees only how the question was left.
        ds.esca = false;
        ds.wnr = "H2922";
        antwort = "J";
        if (!askAgain(antwort, "Noch eine Ausgabe J/N", 3 + g<Workstation>().hz, 33, ds.titelzeile) || ds.esca) {
            ds.esca = true;
            return true;
        }
        // The loop compares with exactly "J", so anything behind the first character must go.
        antwort = xb::left(antwort, 1);
    }
    return true;
}

}  // namespace veq
