/*
 * Copies one supplier's records out of the supplier tables into a backup folder and seals the
 * folder as a set. wgartsic asks for supplier and folder name, has the folder prepared, runs
 * copySupplier for each table and then sealSet over the result. A table that cannot be copied does
 * not stop the others: its reason is collected and shown at the end.
 */
#include "maintenance/wgartsic.h"

#include <string>
#include <vector>

#include "common/nbox.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "maintenance/backupset.h"
#include "maintenance/backuptarget.h"
#include "maintenance/supplierset.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/workstation.h"
#include "xb/text.h"

namespace veq {

void wgartsic() {
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Sicherung der Artikel eines Lieferers auf spezifisches Laufwerk";
    w.w_rahmtext2.clear();
    const std::string lwziel = xb::upper(xb::alltrim(g<FirmSettings>().dlwdf)).substr(0, 1);
    std::string lkz, sichneu;
    if (!askSupplierSet("H3130", "Artikelsicherung", lkz, sichneu)) return;
    // Without a folder the run ends here, before any table is touched.
    const auto target = prepareBackupFolder(lwziel, sichneu);
    if (!target) return;

    std::vector<std::string> lines, skipped;
    std::vector<std::string> kept;  // the set's files of the supplier's tables not written, an older copy staying
    // Lives to the end of the function, so it spans the copies and the sealing alike.
    const dbf::SyncsOff batch;
    for (const SupplierTable& t : supplierTables()) {
        const SupplierCopy c = copySupplier(t, lkz, *target);
        if (!c.skipped.empty()) {
            skipped.push_back(supplierFile(t, lkz) + ": " + c.skipped);
            for (std::string& file : setFilesOfTable(supplierTable(t, lkz))) kept.push_back(std::move(file));
            continue;
        }
        lines.push_back("Es wurden " + std::to_string(c.records) + " Artikel der Datei " + supplierFile(t, lkz) +
                        " gesichert");
        // The table leaves its area: the next action opens it again with all its orders.
        dbf::workspace().area(t.area).close();
    }
    dbf::workspace().select(area::LIEFDAT);
    std::vector<std::string> nearLimits;
    try {
        // Comes after the last copy, as it closes the set over what was written. If it throws, the
        // copies stay, but the reason joins the skipped ones, so the run is not reported as
        // complete.
        nearLimits = sealSet(*target, "Lieferersicherung " + lkz, kept);
    } catch (const std::exception& e) {
        skipped.push_back(e.what());
    }
    lines.insert(lines.begin(), "Lieferer " + lkz + " gesichert nach " + backupFolderName(lwziel, sichneu));
    if (skipped.empty()) {
        lines.push_back("Alle Sicherungen durchgeführt");
    } else {
        lines.push_back("Nicht gesichert:");
        lines.insert(lines.end(), skipped.begin(), skipped.end());  // every one: the window pages
    }
    lines.insert(lines.end(), nearLimits.begin(), nearLimits.end());
    // One skipped table or a failed sealing is enough to set it.
    g<DialogState>().esca = !skipped.empty();
    tell("H3133", lines);
}

}  // namespace veq
