#pragma once
// What the pickers use of other subsystems: the job browses and the job master's key
// handler (jobs), the editor's key overview and the key handler of the customer browser.
// Each fills in its part when its folder registers its actions; a part left empty makes
// a picker behave as if the user had cancelled there (a browse) or leaves Enter to
// confirm and Esc to cancel (a handler). A double click on a row reaches the pick
// windows as Enter.
#include <functional>

#include "ui/dialog.h"

namespace veq {

struct PickerServices {
    // The job browse over VORDAT in work area 7: 0 starts at the top of the short-name
    // order, any other number where VORDAT stands; `xaufsuch` creates a missing document.
    // Sets `esca` when nothing was chosen.
    std::function<bool(double ap_nummerdf, bool xaufsuch)> aufsuch;
    // The job browse of the text job fields: starts from `cnummerdf`, never creates a
    // document; sets `esca` when nothing was chosen.
    std::function<bool(double ap_nummerdf)> caufsuch;
    // Key handler of the browse dialogs of the job master: Enter confirms, Esc cancels.
    ui::KeyHandler MyHandlerVt;
    // Key handler of the pick browses built like the customer browser.
    ui::KeyHandler MyHandler;
    // The editor's key overview.
    std::function<bool()> detailansicht;
};

PickerServices& pickerServices();

}  // namespace veq
