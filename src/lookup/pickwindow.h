#pragma once
// The modal pick window most pickers share: a heading and the help id on the first row,
// the browse of a work area below, one row of push buttons and an empty text as bottom
// margin, run with a key handler that gets the browse; hot keys are served first.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialog.h"
#include "ui/workarea_source.h"

namespace veq {

struct PickButton {
    std::string caption;
    ui::Action action;
};

struct PickWindow {
    std::string heading;                    // row `headingRow`, column 2, in `color1`
    double headingRow = 1;
    bool showHelpId = true;                 // the help id `wnr` at row 1, column 120
    std::shared_ptr<ui::WorkAreaSource> source;
    std::optional<double> rows;             // height of the browse in rows; none: `wrow` - 6
    std::vector<PickButton> buttons;        // on the row `wrow` - 1 - `vv`
    std::optional<double> marginRow;        // row of the bottom margin; none: `wrow` + `fa1` - 1
    double buttonStep = 0;                  // column step of the buttons; 0: `button1` + 3
    std::vector<std::pair<int, ui::Action>> hotKeys;
    ui::KeyHandler handler;                 // none: Enter confirms, Esc cancels
};

// The buttons every pick window offers.
PickButton okButton();
PickButton cancelButton();
PickButton helpButton();          // "F1 Hilfe": help of `wnr`, the browse drawn again
PickButton searchButton();        // "S Suche": the search box, the browse drawn again
// The buttons of the line browses: OK, Abbruch, "S Suche", "F1 Hilfe" and "F10 Kürzel"
// (the editor's key overview), and their hot keys F1 and F10.
std::vector<PickButton> lineBrowseButtons();
std::vector<std::pair<int, ui::Action>> lineBrowseHotKeys();

// Runs the window titled `title` with the browse focused; true when it was confirmed.
// The browsed area is current afterwards, on the row last under the cursor.
bool runPickWindow(PickWindow& window, const std::string& title);

}  // namespace veq
