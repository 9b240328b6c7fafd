#pragma once
// The work reports ("Rapports") of the service program's table RAPPORT: the browse of the
// reports of the customer of the job open in the editor, and the dialog of one report.
#include <string>

#include "ui/dialog.h"

namespace veq {

// What one run of the browse shares with its handler and the record dialog.
struct RapportLauf {
    std::string xpersnr;  // the job's customer: the browse shows his reports only
};

// The browse of the reports of the job `cnummerdf`'s customer (work area 89). A job
// that is not on file, or has no customer, is told instead. The document's work area
// `vorselect` is selected afterwards. Always true.
bool actaltR();

// The browse's keys: Enter or E edits the report under the cursor (nothing on an empty
// list), N adds one, Esc cancels.
int MyHandlerRP(const ui::Event& e, ui::Dialog& d, ui::Item* browse, RapportLauf& lauf);

// A new report of the customer, dated today; written only when its dialog is confirmed.
bool keyRPN(RapportLauf& lauf);

// The dialog of one report: the current record of area 89 (`neu`: a record still to be
// added). An existing report is locked while the dialog is open, re-read under the lock
// and written on PgDn; Esc writes nothing. A lock given up shows no dialog and selects
// `vorselect`. Always true.
bool rpvorein(RapportLauf& lauf, bool neu);

}  // namespace veq
