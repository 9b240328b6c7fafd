#include "frame/alleinbetrieb.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include "common/nbox.h"
#include "os/mounts.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string held;  // the lock file this start wrote

// The workstation a lock file names, and the process there.
struct Holder {
    std::string computer;
    long pid = 0;
};

Holder holderOf(const std::string& file) {
    Holder h;
    std::ifstream in(file);
    std::getline(in, h.computer);
    in >> h.pid;
    return h;
}

// A lock file this workstation left behind: the start that wrote it runs no more.
bool leftHere(const Holder& h) {
    if (h.computer != os::computerName()) return false;
    return h.pid <= 0 || h.pid == ::getpid() || (::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH);
}

bool write(const std::string& file, bool fresh) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (fresh ? O_EXCL : O_TRUNC), 0644);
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
    if (leftHere(holderOf(held))) ::unlink(held.c_str());
    held.clear();
}

}  // namespace veq
