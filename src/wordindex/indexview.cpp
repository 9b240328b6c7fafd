#include "wordindex/indexview.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "os/folderrights.h"
#include "os/ownfolder.h"
#include "os/workfile.h"

namespace wordindex {

namespace {

// The file `name` of the folder `dir` opened to be looked at, without following a link
// and without blocking: the descriptor where it is a regular file of one name, else -1
// with errno (ELOOP for anything else). The library opens it anew through its link in
// /proc/self/fd for what it does (the system asks then whether it may write).
int openIndexFile(int dir, const char* name) {
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENXIO ? (errno = ELOOP, -1) : -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !os::soleRegularFile(st)) {
        ::close(fd);
        errno = ELOOP;
        return -1;
    }
    return fd;
}

std::uint64_t inodeOf(int dir, const char* name) {
    struct stat st;
    return ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? std::uint64_t(st.st_ino) : 0;
}

}  // namespace

IndexView::~IndexView() { release(); }

IndexView::IndexView(IndexView&& other) noexcept
    : folder_(std::move(other.folder_)), name_(std::move(other.name_)), files_(std::move(other.files_)),
      versionInode_(std::exchange(other.versionInode_, 0)) {
    other.files_.clear();
}

IndexView& IndexView::operator=(IndexView&& other) noexcept {
    if (this != &other) {
        release();
        folder_ = std::move(other.folder_);
        name_ = std::move(other.name_);
        files_ = std::move(other.files_);
        other.files_.clear();
        versionInode_ = std::exchange(other.versionInode_, 0);
    }
    return *this;
}

int IndexView::make(const HeldFolder& index, const std::string& beside) {
    release();
    name_ = os::makeOwnFolder(beside, "view");
    if (name_.empty()) return errno;
    if (!folder_.holdMade(name_)) {
        const int error = errno;
        name_.clear();
        return error;
    }
    const int error = forEachEntry(index.fd(), [&](const char* entry, const struct stat& st) {
        if (!S_ISREG(st.st_mode) || std::string_view(entry) == kLockFile) return 0;
        const int fd = openIndexFile(index.fd(), entry);
        // Gone meanwhile, or anything but a file of one name put there since the folder was
        // made ready (a link, a fifo, a second name of a colleague's file): the library
        // misses it, and what it makes at that name replaces it.
        if (fd < 0) return errno == ENOENT || errno == ELOOP ? 0 : errno;
        files_.push_back(fd);
        if (std::string_view(entry) == kVersionFile) {
            struct stat own;
            versionInode_ = ::fstat(fd, &own) == 0 ? std::uint64_t(own.st_ino) : 0;
        }
        const std::string target = "/proc/self/fd/" + std::to_string(fd);
        return ::symlinkat(target.c_str(), folder_.fd(), entry) == 0 ? 0 : errno;
    });
    if (error != 0) release();
    return error;
}

bool IndexView::current(const HeldFolder& index) const {
    return made() && versionInode_ != 0 && inodeOf(index.fd(), kVersionFile) == versionInode_;
}

int IndexView::publish(const HeldFolder& index, const std::string& rightsOf) const {
    // The library's own files in the view: regular files (the links to the index's files
    // are links), its lock file left out.
    std::vector<std::string> made;
    bool version = false;
    int error = forEachEntry(folder_.fd(), [&](const char* entry, const struct stat& st) {
        if (!S_ISREG(st.st_mode) || std::string_view(entry) == kLockFile) return 0;
        if (std::string_view(entry) == kVersionFile) version = true;
        else made.push_back(entry);
        return 0;
    });
    if (version) made.push_back(kVersionFile);
    for (const std::string& entry : made) {
        if (error != 0) break;
        const int fd = openIndexFile(folder_.fd(), entry.c_str());
        if (fd < 0) return errno;
        error = os::giveFolderRights(fd, rightsOf);
        ::close(fd);
        // A share that keeps rights of its own refuses the change: the file stays as made.
        if (error == EPERM) error = 0;
        if (error == 0 && ::renameat(folder_.fd(), entry.c_str(), index.fd(), entry.c_str()) != 0) error = errno;
    }
    return error;
}

void IndexView::release() {
    if (folder_.held()) {
        folder_.empty();
        if (folder_.standsAt(name_)) ::rmdir(name_.c_str());
    }
    folder_.release();
    name_.clear();
    for (const int fd : files_) ::close(fd);
    files_.clear();
    versionInode_ = 0;
}

ChangeLock::~ChangeLock() {
    if (fd_ >= 0) ::close(fd_);
}

int ChangeLock::take(const HeldFolder& index) {
    if (fd_ >= 0) return 0;
    // A lock that excludes needs a descriptor that may write: the shared file tools open
    // it, never through a link, in the folder held.
    const int fd = os::openSharedFile(index.path() + "/" + kLockFile, O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
        const int error = errno == EACCES ? EAGAIN : errno;
        ::close(fd);
        return error;
    }
    fd_ = fd;
    return 0;
}

}  // namespace wordindex
