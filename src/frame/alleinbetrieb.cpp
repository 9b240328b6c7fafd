#include "frame/alleinbetrieb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/nbox.h"
#include "common/ordnerhier.h"
#include "data/arbeitsplatzkennung.h"
#include "data/unopenedfile.h"
#include "frame/geteilteordner.h"
#include "os/error.h"
#include "os/listing.h"
#include "os/mounts.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "os/workfile.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The workstation a lock file names (its id and its name), the process there, the
// process namespace it ran in and the letters of the start that wrote it.
struct Holder {
    std::string computer;
    long pid = 0;
    std::string id, space, letters;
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

// The lock file this start holds (its descriptor, with this start's lock over all of
// it), and the start as it named itself there.
std::string held;
int heldFile = -1;
Start heldBy;

Holder holderIn(int fd) {
    Holder h;
    char text[512];
    const ssize_t n = ::pread(fd, text, sizeof text, 0);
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

Holder holderOf(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    const Holder h = holderIn(fd);
    ::close(fd);
    return h;
}

// The lock file this start wrote.
bool ours(const Holder& h, const Start& s) {
    return !s.id.empty() && h.id == s.id && h.computer == s.computer && h.letters == s.letters;
}

// The lock file at `file`, made where missing and never reached through a link
// (os::openSharedFile), held by this start's lock over all of it: -1 where a start on
// this computer holds it (any container on it too: they share its kernel's locks, which
// a share without locks of its own keeps there), or it can't be opened: `refusal` then
// the errno of its open (another user's file whose rights leave this one out or go past
// its folder's rule), 0 where it is held (a second name of it too). The lock counts only
// in the file still at the name once it is held.
int lockedFile(const std::string& file, int& refusal) {
    refusal = 0;
    for (int round = 0; round < 3; ++round) {
        const int fd = os::openSharedFile(file, O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            refusal = errno == EBUSY ? 0 : errno;
            return -1;
        }
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
            ::close(fd);
            return -1;
        }
        if (os::stillAt(fd, file)) return fd;
        ::close(fd);
    }
    return -1;
}

// Whether the lock file `h`, which no start on this computer holds, is this
// workstation's to take: an empty one (just made, or cut by a start killed while it
// wrote), or one naming this workstation by its id and its name: a start of it that
// ended, in whatever process namespace (a container restarted runs in a new one). A
// clone of this computer (its name, another id) or a computer renamed that kept the id
// holds it elsewhere, where this computer sees no lock: it is theirs. A start of an
// earlier version (which held no lock) whose process still runs in this namespace holds
// it too; its number this process's own names no other (a namespace made anew may show
// the number of a gone one, and this process is its first again).
bool leftHere(const Holder& h, const Start& s) {
    if (h.computer.empty() && h.id.empty()) return true;
    if (s.id.empty() || h.id != s.id || h.computer != s.computer) return false;
    if (h.space != s.space || h.pid <= 0 || h.pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH;
}

// The lock file `fd` written anew for the start `s`.
bool write(int fd, const Start& s) {
    const std::string text =
        s.computer + "\n" + std::to_string(::getpid()) + "\n" + s.id + "\n" + s.space + "\n" + s.letters + "\n";
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) == ssize_t(text.size());
}

// The first shared folder that lies on a mount where the workstations may not see each
// other's locks, as the message names it, and that mount; an empty folder where there is
// none. A folder this workstation does not reach is not looked at (the start tells it).
std::pair<std::string, os::LockMount> ordnerOhneSperren() {
    const std::string table = os::mountTable();
    for (const std::string& ordner : geteilteOrdner()) {
        const OrdnerHier hier = ordnerHier(ordner);
        if (hier.pfad.empty()) continue;
        if (os::LockMount mount = os::lockMountOf(hier.pfad, table, g<FirmSettings>().sperrfs);
            mount.kind != os::LockMount::None)
            return {ordner, mount};
    }
    return {};
}

// What the start tells of the folder `ordner` on the mount `m`.
std::vector<std::string> ohneSperrenText(const std::string& ordner, const os::LockMount& m) {
    if (m.kind == os::LockMount::Local)
        return {"Der Ordner " + ordner + " liegt auf " + m.type + " auf " + m.point + ":",
                "dort sehen die Arbeitsplätze die Sperren der anderen nicht.",
                "Die Installation wird nur für einen Arbeitsplatz geöffnet."};
    return {"Der Ordner " + ordner + " liegt auf einem Dateisystem des Typs " + m.type + " (eingehängt auf " +
                m.point + "),",
            "von dem das Programm nicht weiß, ob die Arbeitsplätze dort die Sperren der anderen sehen.",
            "Die Installation wird nur für einen Arbeitsplatz geöffnet, bis die Firmenkonstanten",
            "den Typ im Feld SPERRFS als Freigabe mit geteilten Sperren nennen."};
}

}  // namespace

bool alleinBetrieb() {
    const auto [ordner, mount] = ordnerOhneSperren();
    if (mount.kind == os::LockMount::None) return true;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 3, ohneSperrenText(ordner, mount));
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
    int refusal = 0;
    if (const int fd = lockedFile(file, refusal); fd >= 0) {
        if (leftHere(holderIn(fd), start) && write(fd, start)) {
            held = file;
            heldFile = fd;
            heldBy = start;
            return true;
        }
        ::close(fd);
    }
    // A file refused names nobody: what it says anybody may have written.
    if (refusal != 0) {
        tellUnopenedFile(g<DialogState>().wnr, file, refusal, "Programm wird beendet.");
        return false;
    }
    const Holder h = holderOf(file);
    nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
         {"Die Installation ist am Arbeitsplatz " + (h.computer.empty() ? std::string("?") : h.computer) + " geöffnet.",
          "Läuft das Programm dort nicht mehr, die Datei " + file + " löschen.", "Programm wird beendet."});
    return false;
}

void alleinBetriebEnde() {
    if (held.empty()) return;
    // Removed while still held: no other start takes the file that goes. Only the file
    // held goes, and only while it is the one at the name (os::removeSeen): a look that it
    // still stands there would not hold until the removal.
    struct stat st {};
    if (ours(holderIn(heldFile), heldBy) && ::fstat(heldFile, &st) == 0) os::removeSeen(held, os::Entry::of(st));
    ::close(heldFile);
    heldFile = -1;
    held.clear();
}

}  // namespace veq
