/*
 * Asks for the search method in one dialog and turns the answer into two values, the raw number in
 * `auswahl1` and the accepted method in `auswahl2`. The number field and the push buttons write
 * the same `auswahl1`, so the code after the dialog needs only that number and the way the dialog
 * ended.
 */
#include "lookup/buttonwahl.h"

#include "data/readgui.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/runstate.h"
#include "state/workstation.h"
#include "state/wertmaske.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"

namespace veq {

namespace {

// A push button: the method into the field, shown, then the dialog ends with `code`.
ui::Action pushing(double method, int code) {
    // Method and code are captured by value because the action runs long after this function has
    // returned.
    return [method, code](ui::Dialog& d) {
        pushauswahl(method);
        d.refresh();
        d.redraw();
        d.end(code);
    };
}

}  // namespace

bool pushauswahl(double p_auswahl) {
    g<DialogState>().auswahl1 = p_auswahl;
    return true;
}

bool buttonwahl() {
    DialogState& d = g<DialogState>();
    const Workstation& w = g<Workstation>();
    d.auswahl1 = g<FirmSettings>().fiko11df;

    ui::GetList gl;
    gl.text(1, 60, d.wnr);
    gl.text(3, 5, "Auswahlverfahren");
    gl.text(4, 5, "1 - Artikeltext 1");
    gl.text(5, 5, "2 - Artikeltext 2");
    gl.text(6, 5, "3 - Artikelschlüssel");
    gl.text(7, 5, "4 - Volltextsuche");
    gl.text(9, 5, "5 - Abbruch");
    gl.text(13, 5, "Eingabe Suchmethode");
    // A blank firm switch starts the field at 0: the buttons still pick, OK waits for a number.
    gl.get(13 + w.hz, 35, ui::anchor(d.auswahl1, "auswahl1"), "9").withValid([&d] {
        // Typed numbers from 5 to 8 pass here and are sorted out after the dialog; the 9 is what
        // the Abbruch button stores.
        return d.auswahl1 == 0 || (d.auswahl1 >= 1 && d.auswahl1 <= 8);
    });
    gl.button(17, 0, "OK",
              [&d](ui::Dialog& dlg) {
                  if (d.auswahl1 != 0) dlg.end(ui::Confirmed);
              },
              w.button1, 1)
        .withFont(w.textfont1);
    gl.button(17, w.button1, "Artikeltext 1", pushing(1, ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    gl.button(17, 2 * w.button1, "Artikeltext 2", pushing(2, ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    gl.button(17, 3 * w.button1, "Art.schlüssel", pushing(3, ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    gl.button(18.5, 0, "Abbruch", pushing(9, ui::Cancelled), w.button1, 1).withFont(w.textfont1);
    gl.button(18.5, w.button1, "Volltext", pushing(4, ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    const bool lstatus = ReadGui(gl, d.titelzeile);

    Wertmaske& m = g<Wertmaske>();
    // Must come before the test against 4: with `artstamm` set, a confirmed 8 ends as method 0
    // without a cancel, otherwise 8 cancels just as 5 does.
    if (g<RunState>().artstamm && d.auswahl1 == 8) d.auswahl1 = 0;
    if (d.auswahl1 > 4) {
        m.auswahl2 = 0;
        d.esca = true;
    } else {
        m.auswahl2 = d.auswahl1;
        // Esc with a 2 still in the field ends here: `auswahl1` stays 2, but `auswahl2` becomes 0.
        if (!lstatus) {
            m.auswahl2 = 0;
            d.esca = true;
        }
    }
    return true;
}

}  // namespace veq
