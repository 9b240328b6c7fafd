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
#include "tables/stamsatz.h"

namespace veq {

bool exclusiveWorkTable(int area, const char* name) {
    const std::string path = netpath(name, g<Folders>().faktpfad);
    if (!os::isFile(path + ".DBF")) {
        const TableDef* def = findTable(name);
        if (!def) return false;
        dbf::Table::create(os::native(path + ".DBF"), *layoutStructure(def->layout, g<Network>().artlaenge));
    }
    dbf::WorkArea& a = dbf::workspace().select(area);
    if (!netopen(name, "E", 0, g<Network>().netdf, g<Folders>().faktpfad) || !a.used()) {
        nbox(g<Messages>().wz, "H3161", 2,
             {"Die Arbeitsdatei " + std::string(name) + " ist an einem anderen Arbeitsplatz geöffnet",
              "Dort läuft eine DATEV-Übergabe: bitte später erneut aufrufen"});
        return false;
    }
    if (a.recCount() > 0) {
        const dbf::SyncsOff unsynced;
        a.zap();  // an empty table is left as it is: no rewrite
    }
    return true;
}

}  // namespace veq
