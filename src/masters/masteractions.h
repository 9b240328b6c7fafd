#pragma once
// The row of actions of the customer and supplier dialogs: buttons beside OK and
// Abbruch, each with its key, that hand the record being edited to a printout, the
// office program, the mail program or the browser while the dialog stays open.
#include <functional>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/getlist.h"

namespace veq {

struct RowAction {
    std::string caption;
    int slot;    // place on the button row: OK is 0, Abbruch 1
    double width;
    int key;     // 0: no key of its own
    std::function<void()> run;
};

// The buttons of the actions, each on its slot of the standard button row.
void actionButtons(ui::GetList& list, const std::vector<RowAction>& actions);

// The dialog's keys: an action's key presses its button (the field being left keeps what
// was typed), every other key goes to `next`.
ui::KeyHandler actionKeys(ui::KeyHandler next, std::vector<RowAction> actions);

// The top of both dialogs: the standard frame and the notes marker beside "Memo:".
void masterDialogTop(ui::GetList& list);
// Runs the dialog with OK, Abbruch and the row of actions at its bottom, the actions'
// keys live while it is open. Answers whether it ended with OK (or PgDn, PgUp).
bool readMasterDialog(ui::GetList& list, const std::vector<RowAction>& actions);

// The actions of both dialogs that hand the party on (`faktart` names it): the data sheet
// (`sheet`: "persdruck(9)", "persdruck(10)"), the office program, a letter template, a
// mail and the web page, on the slots from `firstSlot` on.
std::vector<RowAction> handOverActions(const std::string& sheet, int firstSlot);

}  // namespace veq
