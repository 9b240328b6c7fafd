#include "masters/reorge.h"

#include <string>

#include "common/nbox.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "xb/text.h"

namespace veq {

namespace {

bool reorge(const char* name, int areaNo, const std::string& what) {
    const TableDef* def = findTable(name);
    if (!def) return false;
    const std::string folder = folderOf(def->folder);
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    a.close();
    if (!netopen(name, "E", 0, g<Network>().netdf, folder, {}, "H")) {
        g<DialogState>().wnr = "H0225";
        nbox(g<Messages>().wz, "H0225", 2,
             {what + " wurde nicht reorganisiert:", "sie ist von einer anderen Anwendung geöffnet."});
        return false;
    }
    a.clearFilter();
    a.pack();
    const bool match = xb::upper(xb::alltrim(g<Network>().match)) == "J";
    KeyOptions options;
    options.hasLieferer = a.hasField("LIEFERER");
    for (const IndexDef& ix : def->indexes) {
        if (ix.matchOnly && !match) continue;
        a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"), indexKey(ix, options), false,
                      ix.descending);
    }
    a.close();
    return true;
}

}  // namespace

bool artreorge() { return reorge("ARTIKEL", area::ARTIKEL, "Die Artikeldatei"); }
bool artbreorge() { return reorge("ARTIKELB", area::ARTIKELB, "Die Artikel-Zusatzdatei"); }
bool dimreorge() { return reorge("DIMTEXT", area::DIMTEXT, "Die Dimensionstextdatei"); }

}  // namespace veq
