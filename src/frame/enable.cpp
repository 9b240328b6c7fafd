#include "frame/enable.h"

#include "common/workareas.h"
#include "data/areas.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "frame/menuframe.h"

namespace veq {

void enableMenu() {
    Globals& G = g();
    auto& ws = dbf::workspace();
    G.pselect = 9;
    for (int a : {area::VORDAT, area::DOCUMENT}) {
        if (ws.used(a)) ws.area(a).unlock();
    }
    for (int a : {area::FIKONST1, area::PRINT_LINES, area::PRINT_HEADER}) {
        if (ws.used(a)) ws.area(a).close();
    }
    G.drucker1 = G.rdrucker1;
    G.capp = "N";
    G.xdurchlauf = false;
    G.netstatus = true;
    G.esca = false;
    G.schacht = G.schachtdf;
    G.rechart = "X";
    G.bridge2 = false;
    G.mfilter = "N";
    mainWindow().enableMenus();
    zuneu(area::DOCUMENT, area::MEASUREMENT);
    G.pdfdrucken = "N";
}

}  // namespace veq
