/*
 * Takes a snapshot of the alias open in each work area and lays it out as a text grid, closed by a
 * single entry that ends the dialog. Areas not in use show a blank alias.
 */
#include "frame/auswahl.h"

#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "xb/text.h"

namespace veq {

bool keyaltf12a() {
    auto& ws = dbf::workspace();
    std::vector<std::string> asele(252, std::string(15, ' '));
    for (int n = 1; n <= 252; ++n) {
        if (ws.used(n)) asele[static_cast<std::size_t>(n) - 1] = ws.area(n).alias();
        else asele[static_cast<std::size_t>(n) - 1].clear();
    }
    g<DialogState>().titelzeile = "Anzeige der Selections    ";
    g<StartUp>().ovar = "ostatic1";

    ui::GetList gl;  // a list of its own: a dialog open beneath keeps its own
    standardFrame(gl, g<Workstation>().w_rahmtext1, g<Workstation>().w_rahmtext2, g<Workstation>().w_rahmtext3, 2);
    // Area n stands in line (n - 1) / 10: n = 37 gives i = 3, k = 6, so row 9.6 and column 121.
    // The last line, at row 33.6, ends above the closing entry at row 35.
    for (int i = 0; i < 24; ++i) {
        const double row = 6 + 1.2 * i;
        for (int k = 0; k < 10; ++k) {
            const int n = 10 * i + k + 1;
            gl.text(row, 1 + 20 * k, std::to_string(n) + "   ");
            gl.text(row, 5 + 20 * k, asele[static_cast<std::size_t>(n) - 1] + "   ");
        }
    }
    std::string ende = " ";
    gl.text(35, 5, " Ende    ");
    gl.get(35, 15, ui::anchor(ende, "ende"));
    ReadGui0(gl, g<DialogState>().titelzeile);
    return true;
}

}  // namespace veq
