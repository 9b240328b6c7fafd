// A dialog of the system's standard form carried through the layer: the frame, the
// frame texts and help id, entry fields with pictures and rules, a file popup, and the
// OK and Abbruch buttons, run by ReadGuiTab.
#include <gtest/gtest.h>

#include "common/popfile.h"
#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/workstation.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace {

using namespace veq;

// The variables behind the entry fields. The fields and their rules refer to this object, so it
// has to outlive the GetList's run.
struct FieldDialog {
    std::string datei3 = std::string(40, ' ');
    std::string ftype = "C";
    double flen = 10;
    double fdec = 0;
};

// The standard frame: box, three frame texts, the help id, OK and Abbruch.
void frame(ui::GetList& gl) {
    // The frame's size comes from the grid of columns and rows times their units, plus a remainder
    // for each direction.
    gl.frame(0, 0, g<Workstation>().wcol * g<Workstation>().wx + g<Workstation>().wx1, g<Workstation>().wrow * g<Workstation>().wy + g<Workstation>().wy1).withColours({}, g<Workstation>().color2);
    gl.text(2, 5, g<Workstation>().w_rahmtext1 + "      ").withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, g<Workstation>().color2);
    gl.text(3, 5, g<Workstation>().w_rahmtext2 + "      ").withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, g<Workstation>().color2);
    gl.text(4, 5, g<Workstation>().w_rahmtext3 + "      ").withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, g<Workstation>().color2);
    gl.text(g<Workstation>().frow, g<Workstation>().fcol, g<DialogState>().wnr + "      ").withFont(g<Workstation>().textfont1);
    // Both buttons share one row, and the second starts three columns after the first one's width.
    // The positions checked at the end, 39,0 and 39,19, follow from this with a button1 of 16.
    gl.button(g<Workstation>().wrow - 1 - g<Workstation>().vv, 0, "OK", ui::ends(ui::Confirmed), g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1);
    gl.button(g<Workstation>().wrow - 1 - g<Workstation>().vv, g<Workstation>().button1 + 3, "Abbruch", ui::ends(ui::Cancelled), g<Workstation>().button1, 1)
        .withFont(g<Workstation>().textfont1);
}

TEST(FrameDialog, FieldsPicturesRulesAndPopupUnderReadGuiTab) {
    // The globals are filled before frame() runs, because it joins their texts into new strings at
    // once; a later change would not reach the dialog.
    resetGlobals();
    g<DialogState>().wnr = "H3800";
    g<Folders>().veqpfad = "F:\\VEQ\\";
    g<Workstation>().w_rahmtext1 = "Änderung der Dateistruktur einer Datei";
    FieldDialog s;

    ui::GetList gl;
    frame(gl);
    gl.text(10, 5, "Datei");
    // The chosen path is padded back to the 40 characters the field started with, and refresh
    // brings the new value onto the screen.
    gl.get(10 + g<Workstation>().hz, 23, UI_ANCHOR(s.datei3)).withPopupAction([&](ui::Dialog& d) {
        s.datei3 = xb::padr(DC_PopFile(s.datei3, g<Folders>().veqpfad, "*.dbf", "Auswahl Datei").text(), 40);
        d.refresh();
    });
    gl.text(13, 5, "Feldtyp");
    // The picture turns the letter into upper case before the rule looks at it: "x" becomes "X"
    // and is refused, "n" becomes "N" and passes.
    gl.get(13 + g<Workstation>().hz, 23, UI_ANCHOR(s.ftype), "!").withValid([&] { return xb::contains("CNMDL", s.ftype); });
    gl.text(14.5, 5, "Feldlänge");
    gl.get(14.5 + g<Workstation>().hz, 23, UI_ANCHOR(s.flen), "999").withValid([&] { return s.flen >= 0 && s.flen <= 999; });
    gl.text(16, 5, "Nachkommastellen");
    // This rule refuses nothing; it uses the moment of leaving the field to set the decimals to 0
    // for every type but N.
    gl.get(16 + g<Workstation>().hz, 23, UI_ANCHOR(s.fdec), "9").withValid([&] {
        if (s.ftype != "N") s.fdec = 0;
        return true;
    });

    ui::headless::Script script;
    // A field is named either by its label, as "Feldtyp", or by its variable, as "ftype". PgDn at
    // the end closes the dialog as confirmed, which is why ReadGuiTab is expected to return true.
    script.dialog("H3800")
        .popup("Datei")
        .type("Feldtyp", "x")
        .key(ui::key::Tab)  // refused: "X" is no type
        .expectFocus("ftype")
        .type("Feldtyp", "n")
        .key(ui::key::Down)
        .type("Feldlänge", "12")
        .key(ui::key::Tab)
        .type("fdec", "2")
        .key(ui::key::ShiftTab)  // back to the length: leaving fdec with type N keeps 2
        .expectFocus("flen")
        .key(ui::key::PgDn);
    // Answers the file window that the popup step opens while the dialog is still up. It is thus
    // the second entry of the record, after the dialog itself.
    script.fileDialog().answer(std::vector<std::string>{"F:\\VEQ\\KUNDEN.DBF"});
    EXPECT_TRUE(ReadGuiTab(gl, g<DialogState>().wnr));
    script.verify();
    EXPECT_EQ(xb::rtrim(s.datei3), "F:\\VEQ\\KUNDEN.DBF");
    EXPECT_EQ(s.ftype, "N");
    EXPECT_EQ(s.flen, 12);
    EXPECT_EQ(s.fdec, 2);
    // The window starts at the folder from veqpfad with the mask appended.
    EXPECT_EQ(script.record()[1].file.startPath, "F:\\VEQ\\*.dbf");
    const std::string& shown = script.record()[0].dump;
    EXPECT_NE(shown.find("Änderung der Dateistruktur einer Datei"), std::string::npos);
    EXPECT_NE(shown.find("@39,0 \"OK\""), std::string::npos);
    EXPECT_NE(shown.find("@39,19 \"Abbruch\""), std::string::npos);
    // Leaves no frame text, help id or folder behind for the tests that follow in the same
    // process.
    resetGlobals();
}

}  // namespace
