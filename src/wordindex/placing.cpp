#include "wordindex/placing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "os/listing.h"
#include "os/ownfolder.h"
#include "os/path.h"
#include "os/syncs.h"

namespace wordindex {

namespace {

std::string why(const std::string& what, int error) { return what + ": " + std::strerror(error); }

int syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = os::fsyncFolderCounted(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Whether a rename failed because something stands at the target that a rename of a
// folder can't replace: another program put it there since it was moved aside.
bool standsInTheWay(int error) { return error == EEXIST || error == ENOTEMPTY || error == ENOTDIR || error == EISDIR; }

}  // namespace

std::string putInPlace(const HeldFolder& built, const std::string& builtName, const std::string& target) {
    const std::string folder = os::folderOf(target);
    if (const int error = built.giveRightsOf(folder); error != 0)
        return why(builtName + ": cannot give it the rights of its folder", error);
    std::string aside, failure;
    bool placed = false;
    // Where an index stands, the new one takes its place in one step: a search of another
    // program meets the old index or the new one, never none. The old one, at the build's
    // name then, is moved into a folder of this process's own and removed there.
    if (os::entryExists(target) && built.standsAt(builtName) && os::exchangeEntries(builtName, target) == 0) {
        if (!built.standsAt(target)) {
            // Another folder was renamed to the build's name in the moment before: it goes back.
            os::exchangeEntries(builtName, target);
            return builtName + ": moved away during the build";
        }
        std::error_code ec;
        if (const std::string old = os::makeOwnFolder(target, "old"); !old.empty()) {
            if (os::renameEntry(builtName, old + "/0") != 0) ::rmdir(old.c_str());
            else std::filesystem::remove_all(old, ec);
        }
        if (const int error = syncFolder(folder); error != 0) return why(folder + ": cannot sync the folder", error);
        return {};
    }
    // A few rounds meet another program that puts something at the name between the
    // move aside and the rename.
    int moved = 0;
    for (int round = 0; round < 3 && !placed && failure.empty(); ++round) {
        if (os::entryExists(target)) {
            if (aside.empty() && (aside = os::makeOwnFolder(target, "old")).empty()) {
                failure = why(target + ": cannot make a folder beside it", errno);
                break;
            }
            if (os::renameEntry(target, aside + "/" + std::to_string(moved)) != 0) {
                failure = why(target + ": cannot replace the old index", errno);
                break;
            }
            ++moved;
        }
        if (!built.standsAt(builtName)) {
            failure = builtName + ": moved away during the build";
            break;
        }
        if (os::renameEntry(builtName, target) == 0) placed = true;
        else if (!standsInTheWay(errno)) failure = why(target + ": cannot put the new index in place", errno);
    }
    // Another folder renamed to the build's name in the moment before the rename goes
    // back to that name: only the build takes the index's.
    if (placed && !built.standsAt(target)) {
        os::renameEntry(target, builtName);
        placed = false;
        failure = builtName + ": moved away during the build";
    }
    if (!placed && failure.empty()) failure = target + ": another program keeps putting something at its name";
    // What stood there first goes back where it stood, when nothing took its place.
    if (!placed && moved > 0 && !os::entryExists(target)) os::renameEntry(aside + "/0", target);
    if (placed) {
        if (const int error = syncFolder(folder); error != 0) failure = why(folder + ": cannot sync the folder", error);
    }
    std::error_code ec;
    if (!aside.empty()) std::filesystem::remove_all(aside, ec);
    return placed && failure.empty() ? std::string() : failure;
}

int removeIndex(const std::string& target, const os::Entry& seen) {
    if (!seen.exists()) return 0;
    const std::string aside = os::makeOwnFolder(target, "old");
    if (aside.empty()) return -1;
    const std::string moved = aside + "/0";
    if (os::renameEntry(target, moved) != 0) {
        const int error = errno;
        ::rmdir(aside.c_str());
        errno = error;
        return error == ENOENT ? 0 : -1;
    }
    if (os::lookAt(moved).same(seen)) {
        std::error_code ec;
        std::filesystem::remove_all(aside, ec);
        return 0;
    }
    // Back only where nothing stands at the name (one file system: the rename needs no copy).
    if (os::placeEntry(moved, target) == 0) ::rmdir(aside.c_str());
    errno = EAGAIN;
    return -1;
}

}  // namespace wordindex
