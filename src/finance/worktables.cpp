#include "finance/worktables.h"

#include <string>

#include "common/nbox.h"
#include "data/netfunkt.h"
#include "dbf/filelock.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "tables/dateineu.h"
#include "tables/stamsatz.h"

namespace veq {

bool exclusiveWorkTable(int area, const char* name) {
    const std::string path = netpath(name, g<Folders>().faktpfad);
    const TableDef* def = findTable(name);
    if (!def) return false;
    const dbf::Structure layout = *layoutStructure(def->layout, g<Network>().artlaenge);
    if (!os::isFile(path + ".DBF")) dbf::Table::create(os::native(path + ".DBF"), layout);
    dbf::WorkArea& a = dbf::workspace().select(area);
    if (!netopen(name, "E", 0, g<Network>().netdf, g<Folders>().faktpfad) || !a.used()) {
        nbox(g<Messages>().wz, "H3161", 2,
             {"Die Arbeitsdatei " + std::string(name) + " ist an einem anderen Arbeitsplatz geöffnet",
              "Dort läuft eine DATEV-Übergabe: bitte später erneut aufrufen"});
        return false;
    }
    const dbf::SyncsOff unsynced;
    if (a.recCount() > 0) a.zap();  // an empty table is left as it is: no rewrite
    // An older installation's table in a narrower layout (revenue accounts of five
    // characters) takes today's, empty as it is.
    if (const Erweiterung e = erweitern(a, layout); !e.meldung.empty()) {
        nbox(g<Messages>().wz, "H3161", 2, {"Die Arbeitsdatei " + std::string(name) + " bleibt im alten Aufbau:", e.meldung});
        return false;
    }
    return true;
}

}  // namespace veq
