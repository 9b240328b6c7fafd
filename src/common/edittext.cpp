/*
 * Builds and runs the dialog in which one memo text is edited. EditText works on a trimmed copy of
 * the caller's text, lays out the fields that the kind calls for, and writes the copy back only
 * after OK. The caption and the help id also go into the shared DialogState, while fonts and
 * button sizes come from the Workstation.
 */
#include "common/edittext.h"

#include "state/dialogstate.h"
#include "state/runstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// Each `c`, with the blanks before it, becomes one blank; what follows it loses its
// blanks too. Only blanks are trimmed: the LF of a CR LF pair stays at the head of the
// part after it.
std::string joinAt(std::string text, char c) {
    // Each pass removes one `c`, so the loop ends as long as `c` itself is not a blank. With a
    // form feed, "ab  \f  cd" becomes "ab cd".
    for (std::size_t p = text.find(c); p != std::string::npos; p = text.find(c)) {
        text = xb::rtrim(text.substr(0, p)) + " " + xb::alltrim(text.substr(p + 1));
    }
    return text;
}

constexpr const char* kNbsp3 = "\u00a0\u00a0\u00a0";

}  // namespace

int edittextn(int weite) {
    // The default line length of 40 gets 9 extra columns, a field of 49; exactly 45 already gets
    // 10.
    if (weite < 45) return 9;
    if (weite < 48) return 10;
    if (weite < 55) return 11;
    if (weite < 65) return 12;
    return 13;
}

bool EditText(TextEdit& m, bool readwrite, const std::string& tart, int ntiefe) {
    DialogState& d = g<DialogState>();
    const Workstation& w = g<Workstation>();
    m.nfenster = 0;
    std::string cMemo1 = xb::alltrim(m.cmemo);
    if (g<RunState>().chrex == "N" && tart == "T") cMemo1 = joinAt(joinAt(cMemo1, '\r'), '\f');
    d.wnr = xb::padr("H0803", 9);
    m.nfenster = edittextn(m.weite);
    std::string bautext;
    if (tart == "T") {
        d.titelzeile = bautext = "Inhalt des Textbereiches    ";
    } else {
        d.titelzeile = "Inhalt des Textbausteins    ";
        bautext = "Inhalt des Bausteins " + m.artschdf + kNbsp3;
    }

    ui::GetList gl;
    gl.text(0, 2, bautext).withFont(w.textfont1);
    gl.text(0, 60, d.wnr).withFont(w.textfont1);
    gl.text(2, 2, "Beschreibung   ").withFont(w.textfont);
    if (tart == "F" && m.vorflosk) gl.text(2, 17, m.arttext1df).withFont(w.textfont1);
    if (tart == "F" && !m.vorflosk)
        gl.get(2 + w.hz, 17, ui::anchor(m.arttext1df, "arttext1df")).withFont(w.feldfont);
    if (tart == "T") {
        gl.text(4, 2, "Zeilennummer   ").withFont(w.textfont);
        gl.get(4 + w.hz, 15, ui::anchor(m.aposdf, "aposdf"));
    }
    // `readwrite` governs this field alone; the description follows vorflosk.
    gl.memo(8, 2, m.weite + m.nfenster, ntiefe, ui::anchor(cMemo1, "cMemo1")).withFont(w.memofont).withReadOnly(!readwrite);
    gl.button(6, 0, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    gl.button(6, w.button1 + 3, "Abbruch", ui::ends(ui::Cancelled), w.button1, 1).withFont(w.textfont1);

    ui::ReadOptions o;
    o.fit = true;
    o.helpId = d.wnr;
    m.lOk = ui::read(gl, d.titelzeile, o);
    // After OK the caller gets the trimmed and perhaps joined text even if nothing was typed.
    if (m.lOk) m.cmemo = cMemo1;
    return true;
}

}  // namespace veq
