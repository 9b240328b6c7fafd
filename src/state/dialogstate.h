#pragma once
// The state of the dialogs: the last answer, the help id and title of the window, the
// windows and browses the dialog runners keep, and the progress window.
#include <memory>
#include <string>

#include "state/g.h"
#include "xb/value.h"

namespace ui {
class Dialog;
}

namespace veq {

struct DialogState {
    // Dialog state
    bool esca = false;        // the last dialog was cancelled
    std::string wnr;          // help id of the current window

    // Dialog runners and key handlers
    std::string wnr9;                     // help id of the last dialog run by ReadGui and three others
    bool lStatus = false;                 // answer of the last runner
    std::string titelzeile;               // title of the next dialog window
    std::shared_ptr<ui::Dialog> odialog;  // window kept by ReadGuiNoDestroy, ReadGuiNoDestroy1
    std::string oBrowse;                  // id of the browse ReadGui3/ReadGui4 hand to their handler
    std::string oVBrowse;                 // id of the browse ReadGuiBrowseE focuses, MyHandlerEPfu refreshes
    std::string odcradio;                 // id of the radio group ReadGuiRadio focuses
    double auswahl = 1;                   // the choice a dialog offers
    double auswahl1 = 0;                  // the option chosen in a choice dialog
    double a = 0;                         // added to auswahl1 by MyHandlerRadio for other events
    xb::Value persnrsuch;                 // customer number of the job under the cursor (MyHandler4)
    std::string artsuchdf;                // article key chosen in the article search (MyHandlerEPfu)

    // Progress window of ProgressBar and the step counter of _Progress
    std::shared_ptr<ui::Dialog> oDialog;  // the open progress window, or none
    std::string oProgress;                // id of its bar, empty when none
    double nCount = 0;                    // steps of _Progress in this run
};

}  // namespace veq
