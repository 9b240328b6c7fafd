#include "maintenance/masterset.h"

#include <exception>
#include <filesystem>

#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "xb/text.h"

namespace veq {

namespace fs = std::filesystem;

const std::vector<MasterTable>& masterTables() {
    static const std::vector<MasterTable> tables{
        {"WG", "Warengruppen", "veqpfad", false, true, "wg"},
        {"RG", "Rabattgruppen", "veqpfad", false, true, "rg"},
        {"KG", "Kalkulationsgruppen", "veqpfad", false, true, "kg"},
        {"VORDAT", "Vorgangsstammdatei", "stpfad", false, true, "vorgang"},
        {"PERSDAT", "Kundenstamm", "stpfad", false, true, "val(persnr)"},
        {"LIEFDAT", "Liefererstamm", "stpfad", false, true, "val(persnr)"},
        {"GRUPPART", "Gruppenartikel", "veqpfad", false, true, ""},
        {"FIKONST1", "Firmenkonstanten 1", "stpfad", false, false, ""},
        {"FIKONST2", "Firmenkonstanten 2", "stpfad", false, false, ""},
        {"FIKONST3", "Firmenkonstanten 3", "stpfad", false, false, ""},
        {"FIKONST4", "Firmenkonstanten 4", "stpfad", false, false, ""},
        {"FIKONST5", "Firmenkonstanten 5", "stpfad", false, false, ""},
        {"FIKONST6", "Firmenkonstanten 6", "stpfad", false, false, ""},
        {"FIKONST7", "Firmenkonstanten 7", "stpfad", false, false, ""},
        {"FIKONST8", "Firmenkonstanten 8", "stpfad", false, false, ""},
        {"FLOSKEL", "Textbausteine", "flpfad", false, true, "artsch"},
        {"SUCHART", "Suchwörter", "arrpfad", false, false, ""},
        {"PLZ", "Postleitzahlen", "stpfad", false, false, ""},
        {"ARTIKEL", "Artikeldatei", "veqpfad", true, true, "lieferer+artsch"},
        {"ARTIKELB", "Artikeldatei 2", "veqpfad", true, true, "lieferer+artsch"},
        {"DIMTEXT", "Dimensionstext", "veqpfad", true, true, "lieferer+artsch+znr"},
        {"LANGTEXT", "Langtext", "veqpfad", true, true, "lieferer+ltnr+znr"},
    };
    return tables;
}

CopyOutcome copyIntoSet(const std::string& name, const std::string& folder, const std::string& target) {
    CopyOutcome out;
    const std::string source = dbf::findFile(os::native(netpath(name, folder) + ".dbf"));
    if (!dbf::fileExists(source)) {
        out.present = false;
        return out;
    }
    // In the table's own work area, where the master set holds it shared: closed first,
    // so that the exclusive open sees no opener of this workstation.
    const TableDef* def = findTable(name);
    dbf::WorkArea& a = dbf::workspace().select(def && def->area > 0 ? def->area : 0);
    a.close();
    if (!netopen(name, "E", 0, g<Network>().netdf, folder, {}, "H")) {
        a.close();
        out.skipped = "von einer anderen Anwendung im Netz gesperrt";
        return out;
    }
    try {
        const std::int64_t needed = static_cast<std::int64_t>(32 + 32 * a.table().fieldCount() + 1) +
                                    static_cast<std::int64_t>(a.recCount()) * a.table().recordLength();
        const std::int64_t free = os::freeSpaceAt(target);
        if (free >= 0 && free <= needed) {
            out.skipped = "zu wenig Speicherplatz auf dem Ziel (" + std::to_string(needed / 1000) + " KB benötigt)";
            a.close();
            return out;
        }
        a.setOrder(0);
        a.goTop();
        out.records = a.copyTo((fs::path(target) / (xb::upper(name) + ".DBF")).string());
    } catch (const std::exception& e) {
        // A full disk or an unwritable target: the copy's work file is gone, an older
        // copy stays.
        out.skipped = std::string("nicht geschrieben (") + e.what() + ")";
    }
    a.close();
    return out;
}

}  // namespace veq
