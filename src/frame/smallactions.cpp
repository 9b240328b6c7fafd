#include "frame/smallactions.h"

#include <vector>

#include "common/nbox.h"
#include "data/netfunkt.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "jobs/vdaterf.h"
#include "os/filetools.h"
#include "os/launcher.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

bool dummyproc() {
    g<Workstation>().w_rahmtext1.clear();
    g<Workstation>().w_rahmtext2.clear();
    // The notice is prepared as the module's first dialog would show it; no dialog runs.
    ui::GetList gl;
    gl.text(10, 5, "Modul wird überarbeitet").withColours(g<Workstation>().color1, g<Workstation>().color2);
    return true;
}

namespace {
bool openPage(const std::string& address) {
    g<DialogState>().wnr = "H0506";
    os::launcher().openUrl(xb::alltrim(address));
    return true;
}
}  // namespace

bool proginfo() { return openPage(g<FrameState>().newsurl); }
bool veqinfo() { return openPage(g<FrameState>().homeurl); }

bool wreorg() {
    auto& ws = dbf::workspace();
    const bool keep = xb::upper(xb::alltrim(g<FrameState>().v802)) == "N";
    dbf::WorkspaceState saved;
    if (keep) saved = ws.saveState();
    ws.closeAll();
    ws.select(1);
    callAction("reorg(.T.)");
    if (keep) ws.restoreState(saved);
    else datopen("S");
    return true;
}

bool frei() {
    auto& ws = dbf::workspace();
    ws.select(area::FREIDAT);
    if (!os::isFile(xb::alltrim(g<Folders>().archpfad) + "freidat.dbf")) {
        g<DialogState>().wnr = "H9022";
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Datei FREIDAT.DBF nicht im Verzeichnis ARCHIV vorhanden"});
        return true;
    }
    // Emptied only when this workstation holds it alone: another one may be reading it.
    if (!netopen("FREIDAT", "E", 0, g<Network>().netdf, g<Folders>().archpfad, {}, "A")) return true;
    if (!ws.used(area::VORDAT)) datopen("S");
    if (!ws.used(area::VORDAT)) {
        ws.area(area::FREIDAT).close();
        return true;
    }
    // The numbers a new job may take, as the job entry's proposal finds them; where what
    // carries job numbers can't be read (the user was told), the list stays as it was.
    std::vector<double> free;
    const bool read = eachFreeJobNumber(10000, 99998, [&free](double n) {
        free.push_back(n);
        return true;
    });
    dbf::WorkArea& frei = ws.area(area::FREIDAT);
    if (read) {
        frei.zap();
        // The whole list as one change: one journal cycle, not one for each number.
        const dbf::TableChange change(frei);
        for (const double n : free) {
            frei.appendBlank();
            frei.fieldPut("VORGANG", xb::Value(static_cast<int>(n)));
        }
    }
    frei.close();
    ws.select(area::FREIDAT);
    return true;
}

}  // namespace veq
