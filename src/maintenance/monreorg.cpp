#include "maintenance/monreorg.h"

#include <string>

#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "maintenance/runsteps.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"

namespace veq {

namespace {

TableStep fitterTable(const char* name, Treatment t, std::vector<Repair> repairs = {}) {
    TableStep s;
    s.step = s.table = name;
    s.folder = "montpfad";
    s.treatment = t;
    s.optional = true;
    s.repairs = std::move(repairs);
    return s;
}

}  // namespace

void monreorg() {
    const Folders& f = g<Folders>();
    // The firm's settings must be readable first: a workstation that gives up their lock
    // leaves the fitter tables alone.
    {
        dbf::workspace().area(area::FIKONST7).close();
        const KeepSelected keep;
        dbf::workspace().select(area::FIKONST7);
        const bool readable = netopen("FIKONST7", "S", 0, g<Network>().netdf, f.stpfad);
        dbf::workspace().area(area::FIKONST7).close();
        if (!readable) return;
    }
    if (!dbf::fileExists(os::native(netpath("monteur", f.montpfad) + ".dbf"))) return;
    g<DialogState>().wnr = "H9100    ";
    // Records with a blank job number stay in MONTDAT, marked deleted: it is never packed.
    const TableStep steps[] = {
        fitterTable("MONTEUR", Treatment::IndexOnly),
        fitterTable("MONTNAME", Treatment::Pack, {deleteBlank("MONTNAME", "Monteure ohne Kürzel gelöscht")}),
        fitterTable("MONTEXTE", Treatment::Pack, {deleteBlank("MTNR", "Texte ohne Nummer gelöscht")}),
        fitterTable("MONTDAT", Treatment::IndexOnly, {deleteBlank("VORGANG", "Sätze ohne Auftrag gelöscht")}),
        fitterTable("MONTUR", Treatment::IndexOnly),
    };
    StepContext ctx;
    ctx.tries = 0;  // one silent try
    RunReport report;
    for (const TableStep& s : steps) {
        if (runTableStep(s, ctx, report) == StepResult::Stopped) break;
    }
    for (int areaNo : {60, 62, 63, 64}) dbf::workspace().area(areaNo).close();
}

}  // namespace veq
