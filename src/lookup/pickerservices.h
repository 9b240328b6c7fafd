#pragma once
// What the pickers use of the folders above them: the job browses and the job master's
// key handler (jobs), the editor's key overview, the double-click end of pick lists and
// the key handler of the customer browser. Each folder fills in its part when it
// registers its actions; a part left empty makes the picker behave as if the user had
// cancelled there (a browse) or as the dialog's ordinary handling (a handler).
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
    // Ends the running dialog confirmed: the double click of pick lists.
    std::function<bool()> dblclickexit;
};

PickerServices& pickerServices();

}  // namespace veq
