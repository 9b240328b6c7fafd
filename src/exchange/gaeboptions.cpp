/*
 * Puts the heading and the J/N rows into a caller's GetList; the heading shows `wnr` of
 * DialogState, which must be set before.
 */
#include "exchange/gaeboptions.h"

#include "common/dialogkit.h"
#include "state/dialogstate.h"
#include "state/workstation.h"

namespace veq::gaeb {

void optionsHeading(ui::GetList& gl) {
    gl.text(1, 60, g<DialogState>().wnr);
    gl.text(3, 5, "GAEB-Datei importieren");
}

void jnRow(ui::GetList& gl, double row, const char* caption, std::string& answer, const char* name) {
    gl.text(row, 5, caption);
    // The field is bound to `answer` itself, so the string must outlive the dialog.
    gl.get(row + g<Workstation>().hz, 22, ui::anchor(answer, name), "!").withValid(oneOf(answer, "JN"));
}

}  // namespace veq::gaeb
