#pragma once
// The key handlers of the dialogs: which keys confirm or cancel, which move between
// items, which open a search box and which choice a key selects. Each is called for
// every event of its dialog before the dialog's own handling and answers 1 (go on as
// usual), 5 (cancel), 6 (confirm), 7 (previous item), 8 (next item) or 12 (MyHandlerE:
// the key ends there).
#include <functional>

#include "ui/dialog.h"

namespace veq {

int MyHandlerOK(const ui::Event& e, ui::Dialog& oDlg, ui::Item* oBrowse);
int MyHandler3(const ui::Event& e, ui::Dialog& oDlg, ui::Item* oBrowse);
int MyHandler4(const ui::Event& e, ui::Dialog& oDlg, ui::Item* oBrowse);
int MyHandler4A(const ui::Event& e, ui::Dialog& oDlg, ui::Item* oBrowse);
int MyHandlerE(const ui::Event& e, ui::Dialog& oDlg, ui::Item* oBrowse);
int MyHandlerTAB(const ui::Event& e, ui::Dialog& oDlg, ui::Item* oBrowse);
int MyHandlerEPfu(const ui::Event& e, ui::Dialog& oDlg, ui::Item* oBrowse);
int MyHandlerPGDN(const ui::Event& e, ui::Dialog& oDlg, ui::Item* oBrowse);
int MyHandlerRadio(const ui::Event& e, ui::Dialog& oDlg, ui::Item* oBrowse);

// The search boxes the handlers open: the browse search "Suche" (perssuches), the job
// search (aufsuches) and the article search (perssuches2). Their subsystems install
// them at start; one not installed opens nothing.
struct SearchBoxes {
    std::function<bool()> perssuches;
    std::function<bool()> aufsuches;
    std::function<bool()> perssuches2;
};
SearchBoxes& searchBoxes();

}  // namespace veq
