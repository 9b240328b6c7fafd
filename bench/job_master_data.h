#pragma once
// A job master made for the benchmarks: VORDAT in `dir` with its catalogue index files,
// one record per job number from 1 to `count`.
#include <filesystem>
#include <functional>
#include <string>

#include "dbf/table.h"
#include "dbf/workspace.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"

namespace bench {

// `fill` writes the fields of job n beside its number and answers false to leave the
// number out.
inline void makeJobMaster(const std::filesystem::path& dir, int count,
                          const std::function<bool(dbf::WorkArea&, int)>& fill) {
    const veq::TableDef& def = *veq::findTable("VORDAT");
    const std::string file = (dir / "vordat.dbf").string();
    dbf::Table::create(file, *veq::layoutStructure(def.layout, 40));
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    a.open(file, "VORDAT", dbf::OpenMode::Exclusive);
    for (int n = 1; n <= count; ++n) {
        a.appendBlank();
        a.fieldPut("VORGANG", xb::Value(n, 0));
        if (!fill(a, n)) a.deleteRecord();
    }
    a.pack();
    for (const auto& ix : def.indexes)
        a.createIndex((dir / (veq::indexFileName(ix, "") + ".ntx")).string(),
                      std::string(veq::indexKey(ix, veq::KeyOptions{})), false, ix.descending);
    a.close();
}

}  // namespace bench
