/*
 * Edits the two texts of text lines in the current work area, one line at a time. vortext turns
 * the current line into a free text line, while vordim goes through a run of dimension-text lines
 * and commits each before moving on. Both let the user work on padded copies and write to the
 * record only after a confirmed dialog.
 */
#include "editor/vortext.h"

#include <algorithm>

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/network.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

// Compares just as many characters as the key word has, so whatever follows in ARTSCH, blanks
// included, does not matter.
bool isTextLine(const dbf::WorkArea& a, std::string_view keyword) {
    return xb::left(lineText(a, "ARTSCH"), static_cast<long>(keyword.size())) == keyword;
}

// An artlaenge of 25, or one that is still zero, gives 40; 60 stays 60.
int textWidth() { return std::max(40, g<Network>().artlaenge); }

namespace {

// The two "Zeilentext" rows bound to the given texts.
void textRows(ui::GetList& gl, std::string& text1, std::string& text2) {
    // The fields are bound to the caller's strings, which must live until the dialog has been
    // read.
    gl.text(3, 5, "Zeilentext");
    gl.get(3, 17, ui::anchor(text1, "ARTTEXT1"), "@S" + std::to_string(textWidth()));
    gl.text(4.5, 5, "Zeilentext");
    gl.get(4.5, 17, ui::anchor(text2, "ARTTEXT2"), "@S" + std::to_string(textWidth()));
}

}  // namespace

void vortext(Vormaske& v) {
    dbf::WorkArea& a = dbf::workspace().current();
    std::string text1 = xb::padr(lineText(a, "ARTTEXT1"), textWidth());
    std::string text2 = xb::padr(lineText(a, "ARTTEXT2"), textWidth());
    g<DialogState>().titelzeile = "Textzeile einlesen";
    ui::GetList gl;
    textRows(gl, text1, text2);
    frameButtons(gl);
    if (!ReadGui1(gl, g<DialogState>().titelzeile) || g<DialogState>().esca) return;
    // No line is added here: the values go into the record the area stands on, so the caller has
    // to position it first. TEXTZEILE in ARTSCH is what lets isTextLine recognise the line later.
    a.fieldPut("APOS", xb::Value(v.aposdf, 0));
    a.fieldPut("TEIL", xb::Value(v.teildf));
    a.fieldPut("ARTSCH", xb::Value(std::string(textkey::TEXTZEILE)));
    a.fieldPut("GA", xb::Value("N"));
    a.fieldPut("ARTTEXT1", xb::Value(text1));
    a.fieldPut("ARTTEXT2", xb::Value(text2));
    a.commit();
}

void vordim() {
    dbf::WorkArea& a = dbf::workspace().current();
    std::string textantw = "J";
    // Ends on the answer N or as soon as the next line is no dimension text, the end of the table
    // included.
    while (textantw == "J" && isTextLine(a, textkey::DIMTEXT)) {
        g<DialogState>().wnr = g<DocumentContext>().vwnr[1] + "     ";
        std::string text1 = xb::padr(lineText(a, "ARTTEXT1"), textWidth());
        std::string text2 = xb::padr(lineText(a, "ARTTEXT2"), textWidth());
        ui::GetList gl;
        gl.text(1, 60, g<DialogState>().wnr);
        textRows(gl, text1, text2);
        gl.text(7, 5, "Noch eine Dimtextzeile J/N");
        gl.get(7, 33, ui::anchor(textantw, "textantw"), "!").valid = oneOf(textantw, "JN");
        frameButtons(gl);
        // Cancelling drops only the line on screen; the lines confirmed before it are already
        // committed.
        if (!ReadGui(gl, g<DialogState>().titelzeile) || g<DialogState>().esca) return;
        a.fieldPut("ARTTEXT1", xb::Value(text1));
        a.fieldPut("ARTTEXT2", xb::Value(text2));
        a.commit();
        if (textantw == "J") a.skip();
    }
}

}  // namespace veq
