#pragma once
// The standard dialog layout of the frame's windows: the frame area, three frame lines
// from row `firstRow`, the help id; the OK and Abbruch buttons and the closing text.
#include <string>

#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/getlist.h"

namespace veq {

inline void standardFrame(ui::GetList& gl, const std::string& t1, const std::string& t2,
                          const std::string& t3, double firstRow) {
    gl.frame(0, 0, g<Workstation>().wcol * g<Workstation>().wx + g<Workstation>().wx1, g<Workstation>().wrow * g<Workstation>().wy + g<Workstation>().wy1)
        .withId("oStatic1")
        .withColours(g<Workstation>().color1, g<Workstation>().color2);
    const std::string blanks(6, ' ');
    double row = firstRow;
    for (const std::string* t : {&t1, &t2, &t3})
        gl.text(row++, 5, *t + blanks).withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, g<Workstation>().color2);
    gl.text(g<Workstation>().frow, g<Workstation>().fcol, g<DialogState>().wnr + blanks).withFont(g<Workstation>().textfont1);
}

inline void standardButtons(ui::GetList& gl) {
    const double row = g<Workstation>().wrow - 1 - g<Workstation>().vv;
    gl.button(row, 0, "OK", ui::ends(6), g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1);
    gl.button(row, g<Workstation>().button1 + 3, "Abbruch", ui::ends(5), g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1);
}

}  // namespace veq
