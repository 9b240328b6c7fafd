/*
 * Fills the shared DialogState with title and help id, lays the caller's lines out as static
 * texts, and runs the dialog until it is left. Nothing is returned: a caller learns of an exit
 * without OK from `esca`.
 */
#include "masters/textfenster.h"

#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/dialog.h"
#include "ui/getlist.h"

namespace veq {

void textfenster(const Textfenster& f, const std::vector<std::string>& lines) {
    const Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ds.titelzeile = f.titel;
    ds.wnr = f.hilfe;
    ui::GetList list;
    list.text(4, f.hilfeSpalte, f.hilfe).withFont(w.textfont1);
    list.text(f.kopfZeile, 5, f.kopf).withFont(w.textfont1);
    list.text(f.regelZeile, 5, f.regel);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // With 40 per column and ersteZeile 8, k = 45 gives column 1 and row 8 + 5 = 13. proSpalte
        // must not be 0, as it divides.
        const std::size_t column = std::min<std::size_t>(k / static_cast<std::size_t>(f.proSpalte), 2);
        const double row = f.ersteZeile + static_cast<double>(k % static_cast<std::size_t>(f.proSpalte));
        list.text(row, f.spalte[column], lines[k] + f.ende[column]);
    }
    list.button(f.okZeile, 0, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    if (!ReadGuiOK(list, ds.titelzeile)) ds.esca = true;
}

}  // namespace veq
