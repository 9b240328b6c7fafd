#include "data/listfolder.h"

#include "data/unopenedfile.h"
#include "os/filetools.h"
#include "os/folderrights.h"
#include "os/lockslot.h"
#include "os/path.h"

namespace veq {

namespace {

constexpr int kSlots = 99;

os::LockSlot& slot() {
    static os::LockSlot s;
    return s;
}

std::string nativeOrEmpty(const std::string& name) {
    try {
        return os::native(name);
    } catch (const std::exception&) {
        return {};
    }
}

// The firm head PSFIRMA with its index: the lists read it from the list folder before
// any printout of this program has copied it there.
void copyFirmHead(const std::string& shared, const std::string& own) {
    for (const char* file : {"PSFIRMA.DBF", "PSFIRMA.NTX"}) {
        if (!os::isFile(shared + file) || os::isFile(own + file)) continue;
        try {
            os::copyFileUnsynced(shared + file, own + file);
        } catch (const std::exception&) {
            return;  // the first printout copies it
        }
    }
}

}  // namespace

std::string eigenerListenordner(const std::string& shared) {
    const std::string lockFile = nativeOrEmpty(shared + "VEQLISTE.LCK");
    if (lockFile.empty() || !os::isFolder(shared)) return shared;
    if (!slot().take(lockFile, kSlots)) {
        if (slot().refusal() != 0)
            tellUnopenedFile("H9016", lockFile, slot().refusal(),
                             "Die Listen werden im gemeinsamen Ordner " + shared + " geschrieben");
        return shared;
    }
    const int n = slot().no() + 1;
    const std::string own = shared + "AP" + (n < 10 ? "0" : "") + std::to_string(n) + "\\";
    if (!os::isFolder(own)) {
        if (os::makeFolder(own) != os::code::kOk) return shared;
        // The next program to take this slot may be another user's of the office.
        os::giveFolderRightsAt(nativeOrEmpty(own));
    }
    copyFirmHead(shared, own);
    return own;
}

void listenordnerFreigeben() { slot().release(); }

}  // namespace veq
