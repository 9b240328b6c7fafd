#pragma once
// The state set at start: identity, dates, layout values and the text-mode colours.
#include <string>
#include <vector>

#include "state/g.h"
#include "xb/date.h"

namespace veq {

struct StartUp {
    // Start-up state: identity, dates, layout
    std::string w_titel = "VEQ-Auftragsbearbeitung - ";  // title prefix of the windows
    xb::Date datumdf;                         // date entry value of dialogs
    xb::Date al_skdat2;                       // the empty date
    xb::Date nulldat;                         // the empty date
    double wrowpopup = 40, wcolpopup = 200;   // position values of the detail pop-ups
    double wrowmsg = 40, wcolmsg = 200;
    double left = 8, left1 = 0, left2 = 0, left3 = 0, left4 = 0;  // column offsets
    double df = 0;                            // test-page value of the settings
    double wlang = 8;                         // read by the workstation settings dialog
    double vwz = 0, kwz = 0;                  // further display times
    double sh1 = 18;                          // height of search windows
    double bsp = 0, sp = 0;                   // column widths of browses and layouts
    std::string meldezeile;                   // wcol - 3 blanks
    std::string bsfont;                       // font of the start page caption
    double bsfarbe = 0;                       // colour of the start page caption
    std::string rahmtext2;                    // second frame text set by the dispatchers
    std::string farbe1 = "W/B,R/W,N,N,N/W", farbe3, farbe4, farbe5, farbe6, farbe7, farbe8, farbe11,
        farbe111;                             // text-mode colour strings
    std::string ovar, ostatic1, s1, s2, r4;
    std::vector<std::string> mtext = std::vector<std::string>(20);  // key-help texts
    bool leersuch = true, peer = false;
};

}  // namespace veq
