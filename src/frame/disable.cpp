#include "frame/disable.h"

#include "data/netfunkt.h"
#include "frame/globals.h"
#include "frame/menuframe.h"
#include "xb/text.h"

namespace veq {

void disableMenu() {
    Globals& G = g();
    G.netstatus = true;
    G.dokname1.clear();
    G.cbetreff.clear();
    G.ctarget.clear();
    G.xcopex = false;
    G.xdurchlauf = false;
    // The menus are disabled in both modes: every action works on the same numbered work
    // areas, and the closing steps of one action's end would release another's tables.
    mainWindow().disableMenus();
    if (xb::upper(xb::alltrim(G.multical)) == "J") return;
    G.openfehl = !datopen("S").ok;
    G.esca = false;
    G.mfilter = "N";
    G.pdfdrucken = "N";
}

bool dummy() { return true; }

VEQ_ACTION("dummy", [] { dummy(); });

}  // namespace veq
