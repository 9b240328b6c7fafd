#pragma once
// The application frame: firm switch, test switches, start state, the program list and the
// menu frame flags.
#include <string>
#include <vector>

#include "state/g.h"

namespace veq {

struct FrameState {
    // Application frame: firm switch, test switches, start state, menu frame flags
    std::string kundenfirma = "KEINE";        // the firm switch of the command line
    bool istest = false, istest1 = false, istest2 = false, istest3 = false, istest4 = false;
    std::string multical = "N";               // "Multiple Module" of the workstation
    std::string v802 = "N";                   // "N": work areas saved around the hot-key reorganisation
    std::string vschalter = "N";              // resolution switch of the workstation (VRES)
    std::string vres1, vres2;                 // command lines of the resolution tool, start and end
    std::string userantwort = "N";            // answer of the multiple-start question
    bool xdoppel = false;                     // the multiple-start question is switched on
    bool passwok = false;                     // the start password was passed
    double passz = 0;                         // attempts at the start password
    double satznummer = 0;                    // positions of the program list (menu "~Programme")
    std::vector<std::string> programm, lfde;  // captions ("~" + name) and running numbers of the list
    bool openfehl = false;                    // the master set could not be opened whole
    std::string capp = "N";                   // party of the notes windows: "K", "L", "N"
    std::string mzeigfeld = "   ";            // notes marker of the master dialogs (kmemopruef)
    bool obnrex = false;                      // the screen works on a customer object (the marker's "O")
    std::string rechart = "X";                // document kind of the stock update after a printout
    bool bridge2 = false, bridge3 = false;    // hand-over flags between pickers and callers
    double pselect = 9;                       // work area of the customer browse (161: archive)
    std::string mfilter = "N";                // printouts: "nur markierte Sätze J/N"
    bool xcopex = true, xdurchlauf = false;   // copy request of the editor, repeat flag of the copy
    std::string newsurl = "https://www.veq.example/neuigkeiten";  // the maker's news page
    std::string homeurl = "https://www.veq.example/";             // the maker's home page
    std::string ctitle;                       // title of the next message or dialog window
    double wrow1 = 0, platte = 0;             // the start page: its lower row, free space in MB
};

}  // namespace veq
