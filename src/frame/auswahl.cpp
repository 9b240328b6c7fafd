#include "frame/auswahl.h"

#include <string>
#include <vector>

#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/actions.h"
#include "frame/globals.h"
#include "frame/standardframe.h"
#include "xb/text.h"

namespace veq {

bool keyaltf12a() {
    Globals& G = g();
    auto& ws = dbf::workspace();
    std::vector<std::string> asele(252, std::string(15, ' '));
    for (int n = 1; n <= 252; ++n) {
        if (ws.used(n)) asele[static_cast<std::size_t>(n) - 1] = ws.area(n).alias();
        else asele[static_cast<std::size_t>(n) - 1].clear();
    }
    G.titelzeile = "Anzeige der Selections    ";
    G.ovar = "ostatic1";

    ui::GetList gl;  // a list of its own: a dialog open beneath keeps its own
    standardFrame(gl, G.w_rahmtext1, G.w_rahmtext2, G.w_rahmtext3, 2);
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
    ReadGui0(gl, G.titelzeile);
    return true;
}

VEQ_ACTION("keyaltf12a", [] { keyaltf12a(); });

}  // namespace veq
