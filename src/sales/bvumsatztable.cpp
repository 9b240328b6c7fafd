#include "sales/bvumsatztable.h"

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "tables/saleslayouts.h"

namespace veq {

namespace {

// The table and its three index files, made afresh in the area, which is closed after.
void makeBvumsatz(const TableDef& def) {
    const std::string folder = g<Folders>().veqpfad;
    const std::string name = netpath("BVUMSATZ", folder);
    dbf::Table::create(os::native(name + ".DBF"), bvumsatzstruct());
    dbf::WorkArea& a = dbf::workspace().area(area::BVUMSATZ);
    a.open(os::native(name + ".DBF"), "BVUMSATZ", dbf::OpenMode::Exclusive);
    for (const IndexDef& ix : def.indexes)
        a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"), indexKey(ix, KeyOptions{}));
    a.close();
}

}  // namespace

bool openBvumsatz() {
    dbf::WorkArea& a = dbf::workspace().select(area::BVUMSATZ);
    if (a.used()) return true;
    const TableDef& def = *findTable("BVUMSATZ");
    if (!os::isFile(netpath("BVUMSATZ", g<Folders>().veqpfad) + ".DBF")) makeBvumsatz(def);
    const std::vector<std::string> indexes = openIndexFiles(def, "BVUMSATZ");
    return netopen("BVUMSATZ", "S", static_cast<int>(indexes.size()), g<Network>().netdf, g<Folders>().veqpfad,
                   indexes, "H") &&
           a.used();
}

}  // namespace veq
