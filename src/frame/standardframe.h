#pragma once
// The standard dialog layout of the frame's windows: the frame area, three frame lines
// from row `firstRow`, the help id; the OK and Abbruch buttons and the closing text.
#include <string>

#include "frame/globals.h"
#include "ui/getlist.h"

namespace veq {

inline void standardFrame(ui::GetList& gl, const std::string& t1, const std::string& t2,
                          const std::string& t3, double firstRow) {
    Globals& G = g();
    gl.frame(0, 0, G.wcol * G.wx + G.wx1, G.wrow * G.wy + G.wy1)
        .withId("oStatic1")
        .withColours(G.color1, G.color2);
    const std::string blanks(6, ' ');
    double row = firstRow;
    for (const std::string* t : {&t1, &t2, &t3})
        gl.text(row++, 5, *t + blanks).withFont(G.textfont1).withColours(G.color1, G.color2);
    gl.text(G.frow, G.fcol, G.wnr + blanks).withFont(G.textfont1);
}

inline void standardButtons(ui::GetList& gl) {
    Globals& G = g();
    const double row = G.wrow - 1 - G.vv;
    gl.button(row, 0, "OK", ui::ends(6), G.button1, 1).withFont(G.textfont1);
    gl.button(row, G.button1 + 3, "Abbruch", ui::ends(5), G.button1, 1).withFont(G.textfont1);
}

}  // namespace veq
