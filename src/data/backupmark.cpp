#include "data/backupmark.h"

#include <exception>
#include <filesystem>

#include "data/unopenedfile.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "state/dialogstate.h"
#include "state/folders.h"

namespace veq {

namespace {

// As many backups as workstations may run at once.
constexpr int kBackupSlots = 32;

std::string backupMarkFile() {
    try {
        const std::string& folder = g<Folders>().stpfad;
        return folder.empty() ? std::string() : os::native(folder + "SICHLAUF.LCK");
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

BackupMark::BackupMark(const std::string& what) {
    const std::string file = backupMarkFile();
    if (file.empty()) return;
    if (!slot_.take(file, kBackupSlots)) {
        if (slot_.refusal() != 0)
            tellUnopenedFile(g<DialogState>().wnr, file, slot_.refusal(),
                             "Die Sicherung läuft, ohne dass die anderen Arbeitsplätze sie sehen");
        return;
    }
    const std::string station = os::computerName();
    slot_.note(what + " an Arbeitsplatz " + (station.empty() ? std::string("?") : station));
}

std::vector<std::string> runningBackups() {
    std::vector<std::string> out;
    const std::string file = backupMarkFile();
    std::error_code ec;
    // A reader makes no mark file: with none, no backup ever ran.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return out;
    const os::LockSlot none;
    int refusal = 0;
    const std::vector<int> held = none.heldByOthers(file, kBackupSlots, &refusal);
    if (refusal != 0)
        tellUnopenedFile(g<DialogState>().wnr, file, refusal,
                         "Ob an einem anderen Arbeitsplatz eine Datensicherung läuft, ist nicht zu sehen");
    for (int slot : held) {
        const std::string note = os::LockSlot::noteOf(file, slot);
        out.push_back(note.empty() ? "Datensicherung" : note);
    }
    return out;
}

}  // namespace veq
