#include "masters/reorge.h"

#include <string>

#include "common/nbox.h"
#include "data/netfunkt.h"
#include "lookup/artindex.h"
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

bool matchCodes() { return xb::upper(xb::alltrim(g<Network>().match)) == "J"; }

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
    const bool match = matchCodes();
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

// The table shared in its work area with its index files, as the master set opens it.
bool openShared(const char* name, int areaNo) {
    const TableDef* def = findTable(name);
    std::vector<std::string> files;
    for (const IndexDef& ix : def->indexes)
        if (!ix.matchOnly || matchCodes()) files.emplace_back(ix.file);
    dbf::workspace().select(areaNo);
    return netopen(name, "S", static_cast<int>(files.size()), g<Network>().netdf, folderOf(def->folder), files, "H");
}

}  // namespace

bool artreorge() {
    if (!reorge("ARTIKEL", area::ARTIKEL, "Die Artikeldatei")) return false;
    // The pack has renumbered the articles: the word index is built anew over them (or
    // removed, so that the next search builds it).
    if (openShared("ARTIKEL", area::ARTIKEL)) artschreibe();
    return true;
}
bool langreorge() { return reorge("LANGTEXT", area::LANGTEXT, "Die Langtextdatei"); }
bool artbreorge() { return reorge("ARTIKELB", area::ARTIKELB, "Die Artikel-Zusatzdatei"); }
bool dimreorge() { return reorge("DIMTEXT", area::DIMTEXT, "Die Dimensionstextdatei"); }
bool rgreorge() { return reorge("RG", area::RG, "Die Rabattgruppendatei"); }
bool kgreorge() { return reorge("KG", area::KG, "Die Kalkulationsgruppendatei"); }

}  // namespace veq
