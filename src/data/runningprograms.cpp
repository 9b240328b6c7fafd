#include "data/runningprograms.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "common/nbox.h"
#include "data/unopenedfile.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"

namespace veq {

namespace {

// As many programs as may run on one installation at once.
constexpr int kProgramSlots = 256;

std::string markFile(const char* name) {
    try {
        const std::string& folder = g<Folders>().stpfad;
        return folder.empty() ? std::string() : os::native(folder + name);
    } catch (const std::exception&) {
        return {};
    }
}

std::string programsFile() { return markFile("VEQLAUF.LCK"); }
std::string restoreFile() { return markFile("RUECKLAUF.LCK"); }

os::LockSlot& ownSlot() {
    static os::LockSlot s;
    return s;
}

std::string thisStation() {
    const std::string station = os::computerName();
    return "Arbeitsplatz " + (station.empty() ? std::string("?") : station);
}

// The notes of the slots of `file` that other programs hold, as `own` leaves itself out;
// none where no file is at the name. Nothing where something else stands at the name (a
// fifo, a folder, a link) or a file another user keeps past its folder's rule (told with
// `unseen`): the slots held there can't be read.
std::optional<std::vector<std::string>> heldBesides(const os::LockSlot& own, const std::string& file, int slots,
                                                    const char* unseen) {
    std::vector<std::string> out;
    if (file.empty()) return out;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return out;
    if (status.type() != std::filesystem::file_type::regular) return std::nullopt;
    int refusal = 0;
    const std::vector<int> held = own.heldByOthers(file, slots, &refusal);
    if (refusal != 0) {
        tellUnopenedFile(g<DialogState>().wnr, file, refusal, unseen);
        return std::nullopt;
    }
    for (int slot : held) {
        const std::string note = os::LockSlot::noteOf(file, slot);
        out.push_back(note.empty() ? std::string("Arbeitsplatz ?") : note);
    }
    return out;
}

}  // namespace

bool programAtWork() {
    const std::string file = programsFile();
    if (file.empty()) return true;
    if (ownSlot().take(file, kProgramSlots)) {
        ownSlot().note(thisStation());
    } else if (ownSlot().refusal() != 0) {
        tellUnopenedFile(g<DialogState>().wnr, file, ownSlot().refusal(),
                         "Eine Rücksicherung der Stammdaten sieht dieses Programm nicht");
    }
    const os::LockSlot none;
    // A restore can't take its mark where the mark's file can't be read: none runs.
    const std::vector<std::string> restores =
        heldBesides(none, restoreFile(), 1, "Ob gerade eine Rücksicherung der Stammdaten läuft, ist nicht zu sehen")
            .value_or(std::vector<std::string>{});
    if (restores.empty()) return true;
    ownSlot().release();
    nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
         {"An " + restores.front() + " läuft eine Rücksicherung der Stammdateien.",
          "Bitte warten Sie, bis sie beendet ist.", "Programm wird beendet."});
    return false;
}

void programLeaves() { ownSlot().release(); }

std::optional<std::vector<std::string>> otherPrograms() {
    return heldBesides(ownSlot(), programsFile(), kProgramSlots, "Welche anderen Programme laufen, ist nicht zu sehen");
}

RestoreAlone::RestoreAlone() {
    const std::string file = restoreFile();
    if (file.empty()) return;
    if (slot_.take(file, 1)) {
        slot_.note(thisStation());
        return;
    }
    if (slot_.refusal() != 0) {
        tellUnopenedFile(g<DialogState>().wnr, file, slot_.refusal(), "Die Rücksicherung wird nicht begonnen");
        holder_.clear();
        return;
    }
    const std::string note = os::LockSlot::noteOf(file, 0);
    holder_ = note.empty() ? std::string("Arbeitsplatz ?") : note;
}

}  // namespace veq
