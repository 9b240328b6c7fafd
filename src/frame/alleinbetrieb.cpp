#include "frame/alleinbetrieb.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <utility>

#include "common/nbox.h"
#include "data/arbeitsplatzkennung.h"
#include "frame/geteilteordner.h"
#include "os/error.h"
#include "os/listing.h"
#include "os/mounts.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "os/workfile.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The workstation a lock file names (its id and its name), the process there, the
// process namespace it ran in and the letters of the start that wrote it; `noFile` for
// an entry at its name that is no file of its own (a link someone planted), which no
// start wrote.
struct Holder {
    std::string computer;
    long pid = 0;
    std::string id, space, letters;
    bool noFile = false;
};

// This start as a lock file names it.
struct Start {
    std::string id, computer, space, letters;
};

// The process namespace this program runs in ("pid:[4026531836]"): a process is seen
// by number only from within its own. Empty where the system does not tell.
std::string processSpace() {
    char text[64];
    const ssize_t n = ::readlink("/proc/self/ns/pid", text, sizeof text);
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

Start thisStart(const std::string& id) { return {id, os::computerName(), processSpace(), os::ownLetters()}; }

// The lock file this start wrote, and the start as it named itself there.
std::string held;
Start heldBy;

Holder holderOf(const std::string& file) {
    Holder h;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        h.noFile = errno == ELOOP || errno == ENXIO;
        return h;
    }
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    std::istringstream in(std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0));
    std::string pid;
    std::getline(in, h.computer);
    std::getline(in, pid);
    std::getline(in, h.id);
    std::getline(in, h.space);
    std::getline(in, h.letters);
    h.pid = xb::val(pid).value > 0 ? static_cast<long>(xb::val(pid).value) : 0;
    return h;
}

// The lock file this start wrote.
bool ours(const Holder& h, const Start& s) {
    return !s.id.empty() && h.id == s.id && h.computer == s.computer && h.letters == s.letters;
}

// A lock file this workstation left behind: it names this workstation by its id and its
// name, and a start whose process this one would see (the same process namespace) that
// runs no more. A clone of this computer (its name, another id), or a program sharing
// the id in a namespace of its own (a container made from the same image), may hold it:
// it is theirs.
bool leftHere(const Holder& h, const Start& s) {
    if (h.noFile || ours(h, s)) return true;
    if (s.id.empty() || h.id != s.id || h.computer != s.computer || h.space != s.space) return false;
    return h.pid <= 0 || (::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH);
}

// The lock file written: made only where none is (`fresh`), else made anew in the place
// of the one left behind; never through a link planted at its name.
bool write(const std::string& file, bool fresh, const Start& s) {
    const int fd = fresh ? os::createNewFile(file, O_WRONLY | O_CLOEXEC, 0644)
                         : os::createWorkFile(file, O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string text =
        s.computer + "\n" + std::to_string(::getpid()) + "\n" + s.id + "\n" + s.space + "\n" + s.letters + "\n";
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// The first shared folder that lies on a mount without locks every workstation sees, as
// the message names it, and that mount; both empty where there is none.
std::pair<std::string, std::string> ordnerOhneSperren() {
    const std::string table = os::mountTable();
    for (const std::string& ordner : geteilteOrdner())
        if (std::string mount = os::localLockMount(os::native(ordner), table); !mount.empty()) return {ordner, mount};
    return {};
}

}  // namespace

bool alleinBetrieb() {
    const auto [ordner, mount] = ordnerOhneSperren();
    if (mount.empty()) return true;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
         {"Der Ordner " + ordner + " liegt auf " + mount + ":",
          "dort sehen die Arbeitsplätze die Sperren der anderen nicht.",
          "Die Installation wird nur für einen Arbeitsplatz geöffnet."});
    Start start;
    try {
        start = thisStart(arbeitsplatzKennung());
    } catch (const os::Error& e) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
             {"Die Kennung dieses Arbeitsplatzes lässt sich nicht lesen oder anlegen:", e.what(),
              "Programm wird beendet."});
        return false;
    }
    const std::string file = os::native(xb::alltrim(g<Folders>().stpfad) + "VEQEIN.LCK");
    if (write(file, true, start) || (leftHere(holderOf(file), start) && write(file, false, start))) {
        held = file;
        heldBy = start;
        return true;
    }
    const Holder h = holderOf(file);
    nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
         {"Die Installation ist am Arbeitsplatz " + (h.computer.empty() ? std::string("?") : h.computer) + " geöffnet.",
          "Läuft das Programm dort nicht mehr, die Datei " + file + " löschen.", "Programm wird beendet."});
    return false;
}

void alleinBetriebEnde() {
    if (held.empty()) return;
    if (ours(holderOf(held), heldBy)) os::removeEntry(held);
    held.clear();
}

}  // namespace veq
