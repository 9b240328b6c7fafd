// A dialog of the system's standard form carried through the layer: the frame, the
// frame texts and help id, entry fields with pictures and rules, a file popup, and the
// OK and Abbruch buttons, run by ReadGuiTab.
#include <gtest/gtest.h>

#include "common/popfile.h"
#include "data/readgui.h"
#include "frame/globals.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace {

using namespace veq;

struct FieldDialog {
    std::string datei3 = std::string(40, ' ');
    std::string ftype = "C";
    double flen = 10;
    double fdec = 0;
};

// The standard frame: box, three frame texts, the help id, OK and Abbruch.
void frame(ui::GetList& gl) {
    const Globals& G = g();
    gl.frame(0, 0, G.wcol * G.wx + G.wx1, G.wrow * G.wy + G.wy1).withColours({}, G.color2);
    gl.text(2, 5, G.w_rahmtext1 + "      ").withFont(G.textfont1).withColours(G.color1, G.color2);
    gl.text(3, 5, G.w_rahmtext2 + "      ").withFont(G.textfont1).withColours(G.color1, G.color2);
    gl.text(4, 5, G.w_rahmtext3 + "      ").withFont(G.textfont1).withColours(G.color1, G.color2);
    gl.text(G.frow, G.fcol, G.wnr + "      ").withFont(G.textfont1);
    gl.button(G.wrow - 1 - G.vv, 0, "OK", ui::ends(ui::Confirmed), G.button1, 1).withFont(G.textfont1);
    gl.button(G.wrow - 1 - G.vv, G.button1 + 3, "Abbruch", ui::ends(ui::Cancelled), G.button1, 1)
        .withFont(G.textfont1);
}

TEST(FrameDialog, FieldsPicturesRulesAndPopupUnderReadGuiTab) {
    resetGlobals();
    Globals& G = g();
    G.wnr = "H3800";
    G.veqpfad = "F:\\VEQ\\";
    G.w_rahmtext1 = "Änderung der Dateistruktur einer Datei";
    FieldDialog s;

    ui::GetList gl;
    frame(gl);
    gl.text(10, 5, "Datei");
    gl.get(10 + G.hz, 23, UI_ANCHOR(s.datei3)).withPopupAction([&](ui::Dialog& d) {
        s.datei3 = xb::padr(DC_PopFile(s.datei3, G.veqpfad, "*.dbf", "Auswahl Datei").text(), 40);
        d.refresh();
    });
    gl.text(13, 5, "Feldtyp");
    gl.get(13 + G.hz, 23, UI_ANCHOR(s.ftype), "!").withValid([&] { return xb::contains("CNMDL", s.ftype); });
    gl.text(14.5, 5, "Feldlänge");
    gl.get(14.5 + G.hz, 23, UI_ANCHOR(s.flen), "999").withValid([&] { return s.flen >= 0 && s.flen <= 999; });
    gl.text(16, 5, "Nachkommastellen");
    gl.get(16 + G.hz, 23, UI_ANCHOR(s.fdec), "9").withValid([&] {
        if (s.ftype != "N") s.fdec = 0;
        return true;
    });

    ui::headless::Script script;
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
    script.fileDialog().answer(std::vector<std::string>{"F:\\VEQ\\KUNDEN.DBF"});
    EXPECT_TRUE(ReadGuiTab(gl, G.wnr));
    script.verify();
    EXPECT_EQ(xb::rtrim(s.datei3), "F:\\VEQ\\KUNDEN.DBF");
    EXPECT_EQ(s.ftype, "N");
    EXPECT_EQ(s.flen, 12);
    EXPECT_EQ(s.fdec, 2);
    EXPECT_EQ(script.record()[1].file.startPath, "F:\\VEQ\\*.dbf");
    const std::string& shown = script.record()[0].dump;
    EXPECT_NE(shown.find("Änderung der Dateistruktur einer Datei"), std::string::npos);
    EXPECT_NE(shown.find("@39,0 \"OK\""), std::string::npos);
    EXPECT_NE(shown.find("@39,19 \"Abbruch\""), std::string::npos);
    resetGlobals();
}

}  // namespace
