/*
 * Knows where the archive lies, opens its two masters and guards it against two workstations at
 * once. ArchiveFolders derives each folder from one base path by plain joining, so that path must
 * end with its separator. archivstart opens the masters through openShared, which also leaves its
 * outcome in the shared network state. ArchiveLock is independent of both: it takes a lock file in
 * the master folder and writes the holder's name into a second file beside it.
 */
#include "maintenance/archivetree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include "common/format.h"
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/unopenedfile.h"
#include "dbf/error.h"
#include "jobs/jobdocuments.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

std::string workingFolder(const std::string& kind) {
    if (kind == "M") return g<Folders>().masspfad;
    for (const DocumentKind& k : documentKinds())
        if (k.letter == kind) return k.folder();
    return {};
}

bool openShared(const char* name, int areaNo, const std::string& folder) {
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    // A table already open is kept as it stands, with its order and record.
    if (a.used()) return true;
    Network& net = g<Network>();
    if (!os::isFile(netpath(name, folder) + ".DBF")) {
        nbox(g<Messages>().wz, "H9006", 2,
             {"Datei " + netpath(name, folder) + ".dbf existiert nicht", "Archivfunktion wird abgebrochen"});
        net.netstatus = false;
        return false;
    }
    // The result of findTable is used unchecked, so name must be in the catalogue.
    const std::vector<std::string> indexes = openIndexFiles(*findTable(name), name);
    try {
        net.netstatus = netopen(name, "S", static_cast<int>(indexes.size()), net.netdf, folder, indexes, "A");
    } catch (const dbf::Error& e) {
        // Closing matters: an area left half open would count as used, and the next call would
        // report success.
        a.close();
        nbox(g<Messages>().wz, "H9006", 3,
             {"Datei " + netpath(name, folder) + ".dbf ist beschädigt", e.what(), "Reorganisation aufrufen"});
        net.netstatus = false;
    }
    return net.netstatus;
}

ArchiveFolders ArchiveFolders::of(const std::string& archpfad) {
    ArchiveFolders f;
    for (const DocumentKind& k : documentKinds()) {
        // Any kind other than V, A, R and L ends in gut, so a new document kind needs its own
        // branch here.
        std::string& folder = k.letter == "V"   ? f.vor
                              : k.letter == "A" ? f.ang
                              : k.letter == "R" ? f.rec
                              : k.letter == "L" ? f.lvz
                                                : f.gut;
        folder = archpfad + k.archiveFolder;
    }
    f.mass = archpfad + kArchiveMeasurementFolder;
    f.stamm = archpfad + kArchiveMasterFolder;
    f.work = archpfad + "ARBEIT\\";
    return f;
}

ArchiveFolders ArchiveFolders::current() { return of(g<Folders>().archpfad); }

std::string ArchiveFolders::ofKind(std::string_view kind) const {
    if (kind == "V") return vor;
    if (kind == "A") return ang;
    if (kind == "R") return rec;
    if (kind == "G") return gut;
    if (kind == "L") return lvz;
    if (kind == "M") return mass;
    return {};
}

// A rename works only within one file system, so the device numbers of both folders are compared.
// The work folder is made first because it must exist to be asked; any failure gives the empty
// answer, and copies are then written beside their targets.
std::string ArchiveFolders::workFor(std::string_view kind) const {
    const std::string native = os::native(work);
    struct stat own {}, target {};
    if (os::makeFolderPath(native) != 0 || ::stat(native.c_str(), &own) != 0 ||
        ::stat(os::native(ofKind(kind)).c_str(), &target) != 0 || own.st_dev != target.st_dev)
        return {};
    return work;
}

std::string uvverzlese(const ArchiveFolders& folders, std::string_view vor, const std::string& uvverz) {
    // Has to come before ofKind, which does know a folder for "M".
    if (vor == "M") return uvverz;  // the viewer shows documents only
    const std::string folder = folders.ofKind(vor);
    return folder.empty() ? uvverz : folder;
}

bool archivstart() {
    const std::string stamm = ArchiveFolders::current().stamm;
    if (!openShared("AVORDAT", area::AVORDAT, stamm)) return false;
    if (!openShared("APERSDAT", area::APERSDAT, stamm)) return false;
    // Set on each call, since an area that was already open may stand in another order.
    dbf::workspace().area(area::APERSDAT).setOrder(1);
    return true;
}

namespace {

// The workstation named in the holder's file at `path` (native), its first line; empty
// where no regular file stands there: a fifo planted at the name is not waited on, a
// link not followed.
std::string holderOf(const std::string& path) {
    bool secondName = false;
    const int fd = os::openRegular(path, O_RDONLY | O_CLOEXEC, secondName);
    if (fd < 0) return {};
    char text[256];
    const ssize_t got = ::read(fd, text, sizeof text);
    ::close(fd);
    if (got <= 0) return {};
    // The buffer has no closing zero, so its length comes from the read. "PC07" with a line end
    // gives "PC07"; without one the whole text is taken.
    const std::string_view read(text, static_cast<std::size_t>(got));
    return std::string(read.substr(0, read.find_first_of("\r\n")));
}

}  // namespace

// Ends in one of three ways: lock taken, lock file not to be opened, or lock held elsewhere. The
// constructor does not throw for the last two, so callers must ask held() before touching the
// archive.
ArchiveLock::ArchiveLock(const ArchiveFolders& folders)
    : holderFile_(os::native(folders.stamm + "ARCHIV.WER")) {
    const std::string lockFile = os::native(folders.stamm + "ARCHIV.LCK");
    if (slot_.take(lockFile, 1)) {
        // Written only once the lock is taken, so a waiting workstation never overwrites the
        // holder's name. If writing fails the lock is kept all the same; the name serves the
        // message only.
        if (os::writeWholeSharedFileCode(holderFile_, os::computerName() + "\n") == 0)
            written_ = os::lookAt(holderFile_);
        return;
    }
    // A refusal code means the file itself could not be opened, so there is no holder to name.
    if (slot_.refusal() != 0) {
        tellUnopenedFile("H31599", lockFile, slot_.refusal(), "Das Archiv wird nicht bearbeitet");
        return;
    }
    // The holder may have finished or not yet written his name; the message then shows "?".
    const std::string holder = holderOf(holderFile_);
    nbox(g<Messages>().wz, "H31599", 2,
         {"Das Archiv wird gerade an Arbeitsplatz " + (holder.empty() ? std::string("?") : holder) + " bearbeitet",
          "Bitte warten Sie, bis dort die Archivierung beendet ist"});
}

// The body runs before slot_ is destroyed, so the name file goes while the lock is still held and
// the next holder's name is not the one removed.
ArchiveLock::~ArchiveLock() {
    // Only the file this workstation wrote goes: whatever stands at the name else (a file
    // put there meanwhile, a link) stays.
    if (slot_.held() && written_.regular()) os::removeSeen(holderFile_, written_);
}

}  // namespace veq
