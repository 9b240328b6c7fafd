/*
 * Puts title and help id into the shared DialogState, places heading, rule and lines in a GetList
 * and hands it to ReadGuiOK. `esca` is only ever set here, not cleared, so a caller that tests it
 * clears it first.
 */
#include "masters/textwindow.h"

#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/dialog.h"
#include "ui/getlist.h"

namespace veq {

void showTextWindow(const TextWindow& f, const std::vector<std::string>& lines) {
    const Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ds.titelzeile = f.title;
    ds.wnr = f.helpId;
    ui::GetList list;
    list.text(4, f.helpCol, f.helpId).withFont(w.textfont1);
    list.text(f.headingRow, 5, f.heading).withFont(w.textfont1);
    list.text(f.ruleRow, 5, f.rule);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // With perColumn 40, k = 85 gives column 2 and, from firstRow 8, row 13. perColumn must be
        // above 0.
        const std::size_t column = std::min<std::size_t>(k / static_cast<std::size_t>(f.perColumn), 2);
        const double row = f.firstRow + static_cast<double>(k % static_cast<std::size_t>(f.perColumn));
        list.text(row, f.columns[column], lines[k] + f.endings[column]);
    }
    list.button(f.okRow, 0, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    if (!ReadGuiOK(list, ds.titelzeile)) ds.esca = true;
}

}  // namespace veq
