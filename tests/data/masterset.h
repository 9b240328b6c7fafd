#pragma once
// A small installation with every table of the master set, its index files built with
// the catalogue's keys, in the folders the globals name.
#include <filesystem>

#include "state/folders.h"
#include "support/catalogue_tables.h"

namespace veq::test {

// The master set in <F:>\VEQ\ (articles) and <F:>\STAMM\ (masters, help).
inline void makeMasterSet(const std::filesystem::path& driveF, bool withPlz = true) {
    g<Folders>().stpfad = "F:\\STAMM\\";
    g<Folders>().veqpfad = g<Folders>().pfad = g<Folders>().flpfad = "F:\\VEQ\\";
    g<Folders>().hilfenpfad = "F:\\STAMM\\";
    for (auto n : {"WHELP", "PERSDAT", "LIEFDAT", "VORDAT"}) makeCatalogueTable(driveF / "STAMM", n);
    if (withPlz) makeCatalogueTable(driveF / "STAMM", "PLZ");
    for (auto n : {"GRUPPART", "WG", "RG", "KG", "LANGTEXT", "DIMTEXT", "ARTIKELB", "FLOSKEL", "ARTIKEL"})
        makeCatalogueTable(driveF / "VEQ", n);
}

}  // namespace veq::test
