#include "frame/alleinbetrieb.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "common/nbox.h"
#include "os/listing.h"
#include "os/mounts.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "os/workfile.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string held;  // the lock file this start wrote

// The workstation a lock file names, and the process there; `noFile` for an entry at
// its name that is no file of its own (a link someone planted), which no start wrote.
struct Holder {
    std::string computer;
    long pid = 0;
    bool noFile = false;
};

Holder holderOf(const std::string& file) {
    Holder h;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        h.noFile = errno == ELOOP || errno == ENXIO;
        return h;
    }
    char text[256];
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    std::istringstream in(std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0));
    std::getline(in, h.computer);
    in >> h.pid;
    return h;
}

// A lock file this workstation left behind: the start that wrote it runs no more.
bool leftHere(const Holder& h) {
    if (h.noFile) return true;
    if (h.computer != os::computerName()) return false;
    return h.pid <= 0 || h.pid == ::getpid() || (::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH);
}

// The lock file written: made only where none is (`fresh`), else made anew in the place
// of the one left behind; never through a link planted at its name.
bool write(const std::string& file, bool fresh) {
    const int fd = fresh ? os::createNewFile(file, O_WRONLY | O_CLOEXEC, 0644)
                         : os::createWorkFile(file, O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string text = os::computerName() + "\n" + std::to_string(::getpid()) + "\n";
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

}  // namespace

bool alleinBetrieb() {
    const std::string folder = os::native(xb::alltrim(g<Folders>().stpfad));
    const std::string mount = os::localLockMount(folder);
    if (mount.empty()) return true;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
         {"Die Installation liegt auf " + mount + ":",
          "dort sehen die Arbeitsplätze die Sperren der anderen nicht.",
          "Sie wird nur für einen Arbeitsplatz geöffnet."});
    const std::string file = os::native(xb::alltrim(g<Folders>().stpfad) + "VEQEIN.LCK");
    if (write(file, true) || (leftHere(holderOf(file)) && write(file, false))) {
        held = file;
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
    if (leftHere(holderOf(held))) os::removeEntry(held);
    held.clear();
}

}  // namespace veq
