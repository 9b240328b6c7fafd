#pragma once
// A catalogue table filled by `row` for each of `count` records, written exclusively
// with its index files, as an import would leave them.
#include <string>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "tables/catalogue.h"

namespace veq::bench {

template <typename Row>
void fillCatalogueTable(const char* name, int count, Row row) {
    dbf::Workspace& ws = dbf::workspace();
    ws.closeAll();
    const TableDef& def = *findTable(name);
    const std::string folder = folderOf(def.folder);
    dbf::WorkArea& a = ws.select(250);
    a.open(os::native(netpath(name, folder) + ".DBF"), name, dbf::OpenMode::Exclusive);
    for (int n = 0; n < count; ++n) {
        a.appendBlank();
        row(a, n);
    }
    for (const auto& ix : def.indexes)
        a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"), std::string(indexKey(ix, KeyOptions{})),
                      false, ix.descending);
    a.close();
}

}  // namespace veq::bench
