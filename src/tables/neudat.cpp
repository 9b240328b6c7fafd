#include "tables/neudat.h"

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/network.h"
#include "tables/stamsatz.h"
#include "xb/text.h"

namespace veq {

bool neudat(std::string_view datei, std::string_view neupfad, std::string_view indfeld,
            std::string_view datfunkt) {
    dbf::WorkArea& area = dbf::workspace().current();
    area.close();
    g<Network>().netstatus = false;

    // The structure lives in memory: no work table on disk that two workstations
    // creating tables at the same moment could share.
    const auto structure = layoutStructure(datfunkt, g<Network>().artlaenge);
    if (!structure) return false;

    const std::string folder = xb::alltrim(neupfad);
    const std::string neudatei = netpath(datei, folder);

    // A table of that name is replaced only when this workstation can take it for
    // itself; one that another workstation has open stays as it is.
    if (os::isFile(neudatei + ".dbf")) {
        if (!netopen(datei, "E", 0, g<Network>().netdf, folder, {}, "H")) return true;
        area.close();
    }
    dbf::Table::create(os::native(neudatei + ".DBF"), *structure);

    g<Network>().netstatus = netopen(datei, "E", 0, g<Network>().netdf, folder, {}, "H");
    if (!g<Network>().netstatus) return true;
    if (!xb::alltrim(indfeld).empty())
        area.createIndex(os::native(neudatei + ".NTX"), xb::alltrim(indfeld));
    return true;
}

}  // namespace veq
