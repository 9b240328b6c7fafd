#include "wordindex/heldfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "os/folderrights.h"
#include "os/workfile.h"

namespace wordindex {

int forEachEntry(int dir, const std::function<int(const char* name, const struct stat& st)>& visit) {
    const int own = ::dup(dir);
    if (own < 0) return errno;
    DIR* listing = ::fdopendir(own);
    if (!listing) {
        const int error = errno;
        ::close(own);
        return error;
    }
    ::rewinddir(listing);
    int error = 0;
    while (const dirent* e = ::readdir(listing)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat st;
        if (::fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
        if ((error = visit(e->d_name, st)) != 0) break;
    }
    ::closedir(listing);
    return error;
}

HeldFolder::~HeldFolder() { release(); }

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

bool HeldFolder::hold(const std::string& name) {
    release();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    fd_ = fd;
    path_ = "/proc/self/fd/" + std::to_string(fd);
    return true;
}

bool HeldFolder::holdMade(const std::string& name) {
    if (!hold(name)) return false;
    struct stat st;
    const bool own = ::fstat(fd_, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
                     forEachEntry(fd_, [](const char*, const struct stat&) { return EEXIST; }) == 0;
    if (own) return true;
    release();
    errno = EEXIST;
    return false;
}

void HeldFolder::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool HeldFolder::standsAt(const std::string& name) const {
    struct stat mine, there;
    return fd_ >= 0 && ::fstat(fd_, &mine) == 0 && ::lstat(name.c_str(), &there) == 0 && mine.st_dev == there.st_dev &&
           mine.st_ino == there.st_ino;
}

int HeldFolder::readyForLibrary(bool forChanges) const {
    const int error = forEachEntry(fd_, [&](const char* name, const struct stat& st) {
        // A regular file of a second name is a colleague's file linked here, never one of
        // the index's: it goes too (its other name stays).
        if ((S_ISREG(st.st_mode) && st.st_nlink == 1) || S_ISDIR(st.st_mode)) return 0;
        // Only the entry looked at: a file renamed to its name meanwhile stays.
        return os::removeSeen(path_ + "/" + name, os::Entry::of(st)) == 0 ? 0 : errno;
    });
    if (error != 0 || !forChanges) return error;
    // Made in the folder held, with its rights at once (os::createNewFile): every user of
    // the group opens it for writing, whichever of them takes the lock next.
    const int lock = os::createNewFile(path_ + "/" + kLockFile, O_WRONLY | O_CLOEXEC);
    if (lock >= 0) {
        ::close(lock);
        return 0;
    }
    if (errno != EEXIST) return errno;
    struct stat st;
    if (::fstatat(fd_, kLockFile, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    return S_ISREG(st.st_mode) ? 0 : ELOOP;
}

int HeldFolder::giveRightsOf(const std::string& folder) const {
    const uid_t me = ::geteuid();
    int error = forEachEntry(fd_, [&](const char* name, const struct stat& st) {
        if (!S_ISREG(st.st_mode) || st.st_uid != me) return 0;
        const int fd = ::openat(fd_, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return 0;  // gone meanwhile
        struct stat now;
        // A file of a second name is somebody's file linked here: its rights stay its own.
        const int failed = ::fstat(fd, &now) == 0 && os::soleRegularFile(now) && now.st_uid == me
                               ? os::giveFolderRights(fd, folder)
                               : 0;
        ::close(fd);
        return failed;
    });
    struct stat own;
    if (error == 0 && ::fstat(fd_, &own) == 0 && own.st_uid == me) error = os::giveFolderRights(fd_, folder);
    return error;
}

void HeldFolder::empty() const {
    forEachEntry(fd_, [&](const char* name, const struct stat& st) {
        ::unlinkat(fd_, name, S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0);
        return 0;
    });
}

}  // namespace wordindex
