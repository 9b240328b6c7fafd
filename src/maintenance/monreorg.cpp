#include "maintenance/monreorg.h"

#include <string>

#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "data/netfunkt.h"
#include "maintenance/runsteps.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/folders.h"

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
