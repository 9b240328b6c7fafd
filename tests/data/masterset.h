#pragma once
// A small installation with every table of the master set, its index files built with
// the catalogue's keys, in the folders the globals name.
#include <filesystem>
#include <string>

#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "os/path.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "xb/text.h"

namespace veq::test {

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

// Creates table `name` in the native folder `dir` (file names in lower case, as older
// installations often have them) with every index file of the catalogue.
inline void makeTable(const std::filesystem::path& dir, std::string_view name) {
    const TableDef& def = *findTable(name);
    const dbf::Structure s = def.layout.empty() ? articleSideStructure(name)
                                                : *layoutStructure(def.layout, 40);
    std::filesystem::create_directories(dir);
    const auto file = dir / (xb::lower(name) + ".dbf");
    dbf::Table::create(file.string(), s);
    auto& area = dbf::workspace().select(0);
    area.open(file.string(), "MAKE", dbf::OpenMode::Exclusive);
    for (const auto& ix : def.indexes) {
        area.createIndex((dir / (xb::lower(indexFileName(ix, "")) + ".ntx")).string(),
                         indexKey(ix, KeyOptions{}), false, ix.descending);
    }
    area.close();
}

// The master set in <F:>\VEQ\ (articles) and <F:>\STAMM\ (masters, help).
inline void makeMasterSet(const std::filesystem::path& driveF, bool withPlz = true) {
    Globals& G = g();
    G.stpfad = "F:\\STAMM\\";
    G.veqpfad = G.pfad = G.flpfad = "F:\\VEQ\\";
    G.hilfenpfad = "F:\\STAMM\\";
    for (auto n : {"WHELP", "PERSDAT", "LIEFDAT", "VORDAT"}) makeTable(driveF / "STAMM", n);
    if (withPlz) makeTable(driveF / "STAMM", "PLZ");
    for (auto n : {"GRUPPART", "WG", "RG", "KG", "LANGTEXT", "DIMTEXT", "ARTIKELB", "FLOSKEL", "ARTIKEL"})
        makeTable(driveF / "VEQ", n);
}

}  // namespace veq::test
