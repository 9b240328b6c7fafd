#pragma once
// Tables of the catalogue made for the tests: the structure of the table's layout, the
// catalogue's index files and keys, file names in lower case (as older installations
// often have them).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/tables.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "xb/text.h"

namespace veq::test {

using Row = testsupport::NamedRow;

// A table the system has no layout for gets a key field and a text.
inline dbf::Structure withoutLayoutStructure() { return {{"ARTSCH", 'C', 15, 0}, {"TEXT", 'C', 60, 0}}; }

// The fitters' hours MONTEUR as the fitters' program makes them (no layout of ours).
inline dbf::Structure fitterHoursStructure() {
    return {{"VORGANG", 'C', 5, 0}, {"MONTNAME", 'C', 5, 0}, {"DATUM", 'D', 8, 0}, {"ZEIT", 'N', 6, 2}, {"NR", 'N', 8, 0}};
}

// The native file of table `name` in the native folder `dir`.
inline std::filesystem::path catalogueFile(const std::filesystem::path& dir, std::string_view name) {
    return dir / (xb::lower(name) + ".dbf");
}

// Every index file of the catalogue's table `def`, with its key, named in lower case.
inline std::vector<testsupport::IndexFile> catalogueIndexFiles(const TableDef& def) {
    std::vector<testsupport::IndexFile> indexes;
    for (const auto& ix : def.indexes)
        indexes.push_back({xb::lower(indexFileName(ix, "")) + ".ntx", std::string(indexKey(ix, KeyOptions{})),
                           ix.descending});
    return indexes;
}

// Creates table `name` of the catalogue in `dir` (made when missing) with the rows and,
// when `withIndexes`, every index file of the catalogue with its key.
inline void makeCatalogueTable(const std::filesystem::path& dir, std::string_view name,
                               const std::vector<Row>& rows = {}, bool withIndexes = true) {
    const TableDef& def = *findTable(name);
    const dbf::Structure s = def.layout.empty() ? withoutLayoutStructure() : *layoutStructure(def.layout, 40);
    const std::vector<testsupport::IndexFile> indexes =
        withIndexes ? catalogueIndexFiles(def) : std::vector<testsupport::IndexFile>{};
    std::filesystem::create_directories(dir);
    testsupport::makeTableByName(catalogueFile(dir, name), s, rows, indexes);
}

}  // namespace veq::test
