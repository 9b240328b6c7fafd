/*
 * Puts the state the menu actions share back to its resting values once an action has ended, the
 * counterpart of disableMenu, and lets go of tables the action may have left open.
 */
#include "frame/enable.h"

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "frame/menuframe.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/printoptions.h"

namespace veq {

void enableMenu() {
    auto& ws = dbf::workspace();
    g<FrameState>().pselect = 9;
    // Both loops ask ws.used first, so an action that never opened one of these tables ends the
    // same way as one that did.
    for (int a : {area::VORDAT, area::DOCUMENT}) {
        if (ws.used(a)) ws.area(a).unlock();
    }
    for (int a : {area::FIKONST1, area::PRINT_LINES, area::PRINT_HEADER}) {
        if (ws.used(a)) ws.area(a).close();
    }
    g<PrintOptions>().drucker1 = g<PrintOptions>().rdrucker1;
    g<FrameState>().capp = "N";
    g<FrameState>().xdurchlauf = false;
    g<Network>().netstatus = true;
    g<DialogState>().esca = false;
    g<PrintOptions>().schacht = g<PrintOptions>().schachtdf;
    g<FrameState>().rechart = "X";
    g<FrameState>().bridge2 = false;
    g<FrameState>().mfilter = "N";
    mainWindow().enableMenus();
    zuneu(area::DOCUMENT, area::MEASUREMENT);
    g<PrintOptions>().pdfdrucken = "N";
}

}  // namespace veq
