#include "frame/disable.h"

#include "data/netfunkt.h"
#include "frame/menuframe.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "xb/text.h"

namespace veq {

void disableMenu() {
    g<Network>().netstatus = true;
    g<PrintOptions>().dokname1.clear();
    g<PrintOptions>().cbetreff.clear();
    g<PrintOptions>().ctarget.clear();
    g<FrameState>().xcopex = false;
    g<FrameState>().xdurchlauf = false;
    // The menus are disabled in both modes: every action works on the same numbered work
    // areas, and the closing steps of one action's end would release another's tables.
    mainWindow().disableMenus();
    if (xb::upper(xb::alltrim(g<FrameState>().multical)) == "J") return;
    g<FrameState>().openfehl = !datopen("S").ok;
    g<DialogState>().esca = false;
    g<FrameState>().mfilter = "N";
    g<PrintOptions>().pdfdrucken = "N";
}

bool dummy() { return true; }

}  // namespace veq
