#pragma once
// The window size, the standard dialog frame, the fonts and the colours of the workstation.
#include <string>

#include "state/g.h"

namespace veq {

struct Workstation {
    // Window size and standard dialog frame of the workstation
    double winx = 1440, winy = 800;       // dialog window in pixels
    double wrow = 40, wcol = 200;         // frame in rows and columns
    double wx = 1, wy = 1;                // scale factors of the frame
    double wx1 = 0, wy1 = 0;              // shifts of the frame
    double frow = 2, fcol = 150;          // position of the help id
    double hz = -0.15;                    // row correction of entry fields
    double vv = 0, hv = 0;                // raise of the button row, gap between buttons
    double button1 = 16, button2 = 20;    // widths of the standard and the wider buttons
    bool bs1280 = false;                  // large-screen layout: narrower buttons in the article browse
    double fa1 = 0, fa = 0;
    std::string w_rahmtext1, w_rahmtext2;
    std::string w_rahmtext3 = std::string(197, '_') + " ";  // rule line: wcol - 2.5 underscores

    // Fonts of the workstation (point size, full stop, face)
    std::string textfont = "10.Arial";    // labels
    std::string textfont1 = "10.Arial fett";  // frame texts, buttons, messages
    std::string feldfont = "10.Arial";    // entry fields
    std::string memofont = "10.Tahoma";
    std::string tabfont = "10.Tahoma";    // browses

    // Colours of the workstation (numbers of the colour list)
    int color1 = 1, color2 = 0, color3 = 2, color4 = 1, color5 = 7, color6 = 0, color7 = 1, color8 = 15,
        color9 = 1, color10 = 3, color11 = 3, color12 = 0, color13 = 0, color14 = 0, color15 = 0, color16 = 0,
        color17 = 1, color18 = 15, color19 = 0, color20 = 0;
};

}  // namespace veq
