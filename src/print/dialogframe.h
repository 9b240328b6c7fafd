#pragma once
// The standard frame of the printer dialogs: the frame, the three header lines and
// the help id above the fields; the OK and Abbruch buttons and the closing empty text
// below them.
#include "frame/globals.h"
#include "ui/getlist.h"

namespace veq::print {

inline void frameTop(ui::GetList& gl) {
    Globals& G = g();
    gl.frame(0, 0, G.wcol * G.wx + G.wx1, G.wrow * G.wy + G.wy1).withId("oStatic1");
    const std::string blanks(6, ' ');
    double row = 2;
    for (const std::string* t : {&G.w_rahmtext1, &G.w_rahmtext2, &G.w_rahmtext3})
        gl.text(row++, 5, *t + blanks).withFont(G.textfont1).withColours(G.color1, G.color2);
    gl.text(G.frow, G.fcol, G.wnr + blanks).withFont(G.textfont1);
}

inline void frameButtons(ui::GetList& gl) {
    Globals& G = g();
    const double row = G.wrow - 1 - G.vv;
    gl.button(row, 0, "OK", ui::ends(6), G.button1, 1).withFont(G.textfont1);
    gl.button(row, G.button1 + 3, "Abbruch", ui::ends(5), G.button1, 1).withFont(G.textfont1);
    G.fa = G.fa1 - 1;
    gl.text(G.wrow + G.fa, 0, "");
}

// A rule that admits only the letters of `allowed` (one of them, not blank).
inline ui::Rule oneOf(std::string& var, std::string allowed) {
    return [&var, allowed] { return !var.empty() && var != " " && allowed.find(var.substr(0, 1)) != std::string::npos; };
}

}  // namespace veq::print
