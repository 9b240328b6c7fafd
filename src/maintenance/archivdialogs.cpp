/*
 * Builds the archive's yes/no window and renews a text in a window already open. The archive
 * question is the general one under a fixed title.
 */
#include "maintenance/archivdialogs.h"

#include <utility>

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/dialog.h"
#include "xb/text.h"

namespace veq {

bool askArchiveYesNo(const std::string& helpId, const std::vector<std::string>& lines, const std::string& question,
                     std::string answer) {
    return askYesNo("Archiv", helpId, lines, question, std::move(answer));
}

// answer is the function's own copy: the field edits it while ReadGui runs, and cancelling gives
// false even if it holds "J".
bool askYesNo(const std::string& title, const std::string& helpId, const std::vector<std::string>& lines,
              const std::string& question, std::string answer) {
    g<DialogState>().wnr = helpId;
    ui::GetList list;
    standardFrame(list, title, "", "", 2);
    double row = 8;
    for (const std::string& l : lines) list.text(row++, 5, l);
    // One row stays free: two lines fill rows 8 and 9, the question stands in row 11.
    list.text(row + 1, 5, question);
    list.get(row + 1 + g<Workstation>().hz, 5 + xb::len(question) + 2, ui::anchor(answer, "antwort9"), "!")
        .withValid(oneOf(answer, "JN"));
    frameButtons(list);
    return ReadGui(list, title) && answer == "J";
}

void showText(const std::string& id, const std::string& text) {
    // Without a running dialog nothing happens; an unknown id still refreshes the fields.
    if (ui::Dialog* d = ui::runningDialog()) {
        if (ui::Item* it = d->item(id)) it->caption = text;
        d->refresh();
        d->redraw();
    }
}

}  // namespace veq
