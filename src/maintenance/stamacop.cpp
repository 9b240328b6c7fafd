/*
 * Asks for drive, folder and whether articles are wanted, then copies the master tables one by one
 * into the prepared folder and seals it with a manifest. A table that cannot be copied does not
 * end the run: its reason goes to `skipped` for the closing window, its file names to `kept` for
 * the sealing. Leaving out the articles fills `kept` in the same way. The sealing has to follow
 * the last copy, since it describes what the folder then holds.
 */
#include "maintenance/stamacop.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/drives.h"
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "data/backupmark.h"
#include "maintenance/backupset.h"
#include "maintenance/backuptarget.h"
#include "maintenance/masterset.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/sofortnummer.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kArticleReserve = 1'500'000;  // bytes free before the article part

// The date of the last master backup, kept in the main data folder for the user.
void keepBackupDate() {
    // Takes the session's working date, not the clock's, as eight digits (year, month, day) behind
    // "sichdat;D;".
    os::writeWholeSharedFileCode(g<Folders>().veqpfad + "datsich.xbm",
                                 "sichdat;D;" + xb::dtos(g<Session>().arbdatum) + "\r\n");
}

// The report forms are files, no tables: the form catalogue RRWFORM is in the set, the
// forms themselves (the shipped ones and those the office changed) are not.
std::vector<std::string> formsNotCarried() {
    const std::string folder = xb::alltrim(g<PrintOptions>().rrwpfad);
    if (folder.empty()) return {};
    return {"Ohne die Formulare in " + folder + " (auch geänderte): den Ordner selbst sichern"};
}

}  // namespace

void stamacop() {
    DialogState& d = g<DialogState>();
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Sichern von Stammdateien im Dialog auf einen Datenträger";
    w.w_rahmtext2.clear();
    d.esca = false;
    d.wnr = "H3110";
    std::string lwziel = xb::alltrim(g<FirmSettings>().dlwdf).substr(0, 1);
    // Padded to 65 characters, the width of the field's picture below.
    std::string sichneu = xb::padr(g<Folders>().sichpfad, 65);
    std::string auchart = "N";

    ui::GetList gl;
    frameTop(gl);
    gl.text(9, 5, "Sicherungslaufwerk");
    gl.get(9, 30, ui::anchor(lwziel, "lwziel"), "!").withValid([&] { return isdrive(lwziel); });
    gl.get(10.5, 5, ui::anchor(sichneu, "sichneu"), std::string(65, 'X'))
        .withPopupAction(folderPopup())
        .withMessage("Zur Ansicht Dateien Button drücken");
    gl.text(12, 5, "auch Artikeldaten J/N");
    gl.get(12, 30, ui::anchor(auchart, "auchart"), "!").withValid(oneOf(auchart, "JN"));
    frameButtons(gl);
    // `esca` is set here also when ReadGui returned false without it, so that a caller finds one
    // sign for every way of cancelling.
    if (!ReadGui(gl, "Sicherung von Stammdateien") || d.esca) {
        chdir(g<Session>().exepfad);
        d.esca = true;
        return;
    }
    // Without a target the run ends before the date is kept or a table is touched.
    const auto target = prepareBackupFolder(lwziel, sichneu);
    if (!target) return;
    const BackupMark running("Stammdatensicherung");
    keepBackupDate();
    dbf::removeDeadWorkFiles((fs::path(*target) / kManifestName).string());

    std::vector<std::string> skipped;
    std::vector<std::string> kept;  // the set's files of the tables not written, an older copy staying
    const auto keep = [&](const MasterTable& t) {
        for (std::string& file : setFilesOfTable(t.setName)) kept.push_back(std::move(file));
    };
    std::uint32_t records = 0;
    int copied = 0;
    bool articles = auchart == "J";
    // In force until the function returns, so it spans the copies and the sealing alike.
    const dbf::SyncsOff batch;
    std::vector<MasterTable> held;
    for (const MasterTable& entry : masterTables()) {
        if (entry.article) {
            // Asked anew before each article entry, as the copies before it use up space.
            // 1,500,000 bytes free still stop the articles, 1,500,001 do not; a negative answer,
            // the space being unknown, lets them go on. Once `articles` is false the later entries
            // are passed over without a second message.
            const std::int64_t free = articles ? os::freeSpaceAt(*target) : -1;
            if (articles && free >= 0 && free <= kArticleReserve) {
                skipped.push_back("Artikeldaten: zu wenig Speicherplatz auf dem Ziel");
                articles = false;
            }
            if (!articles) {
                // Looked up in the target, not in the live folder as below: what counts here is
                // the article files an earlier run left in the set.
                for (const MasterTable& t : tablesOf(entry, *target)) keep(t);
                continue;
            }
        }
        for (const MasterTable& t : tablesOf(entry, liveFolder(entry.folder))) {
            const CopyOutcome c = copyIntoSet(t.name, t.folder, *target, t.setName);
            if (!c.skipped.empty()) {
                skipped.push_back(t.title + " (" + t.name + "): " + c.skipped);
                keep(t);
            }
            // A table neither present nor skipped is passed over without a line. Only copied ones
            // enter `held`, from which the closing window names its groups.
            if (c.present && c.skipped.empty()) {
                ++copied;
                records += c.records;
                held.push_back(t);
                // Runs only once its table is in the set; a failure adds a line but leaves the
                // table counted as copied.
                if (keepsImmediateNumbers(t))
                    if (const std::string why = sofortnummernSichern(*target); !why.empty())
                        skipped.push_back(immediateNumbersLine(why));
            }
        }
    }
    // The set is what the folder holds: an older copy that this run could not replace
    // stays part of it, named above, and so do job copies beside the masters.
    dbf::workspace().select(1);
    const std::string where = backupFolderName(lwziel, sichneu);
    std::vector<std::string> nearLimits;
    try {
        // A failed sealing becomes a line under "Nicht gesichert:", so the window still appears
        // and does not report full success.
        nearLimits = sealSet(*target, "Stammdaten", kept);
    } catch (const std::exception& e) {
        skipped.push_back(e.what());
    }
    std::vector<std::string> lines{std::to_string(copied) + " Dateien mit " + std::to_string(records) +
                                   " Sätzen gesichert nach " + where};
    std::vector<std::string> parts = groupsOf(held);
    // Tests the answer, not `articles`: where space ran out the answer is still J, and the line in
    // `skipped` tells of it instead.
    if (auchart != "J") parts.push_back("ohne Artikeldaten");
    for (std::string& l : contentLines("Gesichert: ", parts)) lines.push_back(std::move(l));
    for (std::string& l : formsNotCarried()) lines.push_back(std::move(l));
    if (skipped.empty()) {
        lines.push_back("Alle Sicherungen durchgeführt");
    } else {
        lines.push_back("Nicht gesichert:");
        lines.insert(lines.end(), skipped.begin(), skipped.end());  // every one: the window pages
    }
    // Added after the verdict: a file near its limit is a hint and does not make the backup
    // incomplete.
    lines.insert(lines.end(), nearLimits.begin(), nearLimits.end());
    d.wnr = "H3111";
    nbox(g<Messages>().wz, "H3111", static_cast<double>(lines.size()), lines);
}

}  // namespace veq
