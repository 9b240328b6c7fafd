#include "wordindex/placing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "os/folderrights.h"
#include "os/listing.h"
#include "os/ownfolder.h"
#include "os/path.h"
#include "os/syncs.h"

namespace wordindex {

namespace {

std::string why(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// The folder `built` and the regular files in it given the rights of `folder`. The
// errno of the first failure, 0 when done.
int giveRights(const std::string& built, const std::string& folder) {
    const int dir = ::open(built.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return errno;
    int error = 0;
    if (DIR* listing = ::fdopendir(::dup(dir))) {
        while (const dirent* e = ::readdir(listing)) {
            const int fd = ::openat(dir, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            struct stat st;
            // "." and ".." are no regular files: the folder itself is given its rights below.
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && error == 0) error = os::giveFolderRights(fd, folder);
            ::close(fd);
        }
        ::closedir(listing);
    } else {
        error = errno;
    }
    if (error == 0) error = os::giveFolderRights(dir, folder);
    ::close(dir);
    return error;
}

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

std::string putInPlace(const std::string& built, const std::string& target) {
    const std::string folder = os::folderOf(target);
    if (const int error = giveRights(built, folder); error != 0)
        return why(built + ": cannot give it the rights of its folder", error);
    std::string aside, failure;
    bool placed = false;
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
        if (os::renameEntry(built, target) == 0) placed = true;
        else if (!standsInTheWay(errno)) failure = why(target + ": cannot put the new index in place", errno);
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

}  // namespace wordindex
