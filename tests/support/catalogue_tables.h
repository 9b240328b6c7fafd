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

// Structures of the article-side tables, which the system has no layout for: the
// fields their keys and relations use.
inline dbf::Structure articleSideStructure(std::string_view table) {
    const std::string t(table);
    if (t == "ARTIKEL")
        return {{"ARTSCH", 'C', 15, 0}, {"LIEFERER", 'C', 2, 0}, {"ARTTEXT1", 'C', 40, 0},
                {"ARTTEXT2", 'C', 40, 0}, {"WG", 'C', 3, 0},     {"RG", 'C', 6, 0},
                {"KG", 'C', 6, 0},       {"LPREIS", 'N', 10, 2}, {"PE2", 'N', 5, 0}};
    if (t == "ARTIKELB")
        return {{"ARTSCH", 'C', 15, 0}, {"LIEFERER", 'C', 2, 0}, {"MATCH", 'C', 20, 0},
                {"ARTSCH2", 'C', 15, 0}};
    if (t == "DIMTEXT")
        return {{"ARTSCH", 'C', 15, 0}, {"LIEFERER", 'C', 2, 0}, {"ARTTEXT1", 'C', 40, 0},
                {"LTNR", 'C', 8, 0}, {"ZNR", 'C', 3, 0}};
    if (t == "LANGTEXT")
        return {{"LIEFERER", 'C', 2, 0}, {"LTNR", 'C', 8, 0}, {"ZNR", 'C', 3, 0}, {"TEXT", 'C', 60, 0}};
    if (t == "WG") return {{"WG", 'C', 3, 0}, {"TEXT", 'C', 30, 0}};
    if (t == "RG") return {{"RG", 'C', 6, 0}, {"RGSATZ", 'N', 6, 3}};
    if (t == "KG") return {{"KG", 'C', 6, 0}, {"KGSATZ", 'N', 6, 3}};
    return {{"ARTSCH", 'C', 15, 0}, {"TEXT", 'C', 60, 0}};  // GRUPPART, FLOSKEL
}

// The native file of table `name` in the native folder `dir`.
inline std::filesystem::path catalogueFile(const std::filesystem::path& dir, std::string_view name) {
    return dir / (xb::lower(name) + ".dbf");
}

// Creates table `name` of the catalogue in `dir` (made when missing) with the rows and,
// when `withIndexes`, every index file of the catalogue with its key.
inline void makeCatalogueTable(const std::filesystem::path& dir, std::string_view name,
                               const std::vector<Row>& rows = {}, bool withIndexes = true) {
    const TableDef& def = *findTable(name);
    const dbf::Structure s = def.layout.empty() ? articleSideStructure(name) : *layoutStructure(def.layout, 40);
    std::vector<testsupport::IndexFile> indexes;
    if (withIndexes)
        for (const auto& ix : def.indexes)
            indexes.push_back({xb::lower(indexFileName(ix, "")) + ".ntx", std::string(indexKey(ix, KeyOptions{})),
                               ix.descending});
    std::filesystem::create_directories(dir);
    testsupport::makeTableByName(catalogueFile(dir, name), s, rows, indexes);
}

}  // namespace veq::test
