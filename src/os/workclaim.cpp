#include "os/workclaim.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

#include "os/workfile.h"

namespace os {

namespace {

using Key = std::pair<std::uint64_t, std::uint64_t>;  // device, inode

// The descriptors through which this program holds the maker's lock of each file it made
// whose name is still a work name. A forked child keeps its parent's (the lock lies on
// the open file, shared with the parent) and holds them until it ends: the parent's
// files count as made by a living program as long as either lives.
struct Held {
    std::mutex mutex;
    std::map<Key, int> files;
};

Held& held() {
    static Held h;
    static const bool forkSafe = [] {
        return ::pthread_atfork([] { h.mutex.lock(); }, [] { h.mutex.unlock(); }, [] { h.mutex.unlock(); }) == 0;
    }();
    (void)forkSafe;
    return h;
}

Key keyOf(const struct stat& st) { return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)}; }

bool lockMaker(int fd, short type, int command) {
    struct flock l{};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = static_cast<off_t>(kMakerRegion);
    l.l_len = 1;
    int r;
    while ((r = ::fcntl(fd, command, &l)) != 0 && errno == EINTR) {
    }
    return r == 0;
}

// The file at `path` opened for a look at its locks, never through a link.
int openForLook(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }

}  // namespace

bool carriesOwnLetters(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return path.find(ownLetters(), slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

bool holdAsMaker(int fd, const std::string& path) {
    struct stat made, named;
    if (::fstat(fd, &made) != 0) return false;
    // A description of its own, for reading (the file may be made for writing only),
    // which the caller's closing of its descriptor leaves open.
    const int lock = openForLook(path);
    if (lock < 0) return false;
    struct stat opened;
    // A sweep holding the lock is removing the file: after it, the name is gone.
    if (::fstat(lock, &opened) != 0 || keyOf(opened) != keyOf(made) || !lockMaker(lock, F_RDLCK, F_OFD_SETLKW) ||
        ::lstat(path.c_str(), &named) != 0 || keyOf(named) != keyOf(made)) {
        ::close(lock);
        return false;
    }
    Held& h = held();
    const std::lock_guard<std::mutex> hold(h.mutex);
    const auto [at, fresh] = h.files.emplace(keyOf(made), lock);
    if (!fresh) {
        ::close(at->second);
        at->second = lock;
    }
    return true;
}

MadeFile madeHere(const std::string& path) {
    Held& h = held();
    const std::lock_guard<std::mutex> hold(h.mutex);
    struct stat st;
    if (h.files.empty() || ::lstat(path.c_str(), &st) != 0) return {};
    const Key key = keyOf(st);
    return {key.first, key.second, h.files.count(key) > 0};
}

void forgetMaker(const MadeFile& file) {
    if (!file.held) return;
    Held& h = held();
    const std::lock_guard<std::mutex> hold(h.mutex);
    const auto it = h.files.find({file.device, file.inode});
    if (it == h.files.end()) return;
    ::close(it->second);
    h.files.erase(it);
}

int changeMadeFile(const std::string& path, const std::function<int(int)>& change) {
    Held& h = held();
    const std::lock_guard<std::mutex> hold(h.mutex);
    struct stat st;
    const auto it = ::lstat(path.c_str(), &st) == 0 ? h.files.find(keyOf(st)) : h.files.end();
    return it == h.files.end() ? ESRCH : change(it->second);
}

bool makerLives(const std::string& path) {
    const int fd = openForLook(path);
    if (fd < 0) return errno != ENOENT;
    struct flock l{};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = static_cast<off_t>(kMakerRegion);
    l.l_len = 1;
    const bool looked = ::fcntl(fd, F_OFD_GETLK, &l) == 0;
    ::close(fd);
    return !looked || l.l_type != F_UNLCK;
}

LeftWorkFile LeftWorkFile::take(const std::string& path) {
    // Opened for writing: an exclusive lock needs it (and a file this user may not
    // write, this user may not remove from a sticky folder either).
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat opened, named;
    if (!lockMaker(fd, F_WRLCK, F_OFD_SETLK) || ::fstat(fd, &opened) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        keyOf(opened) != keyOf(named)) {
        ::close(fd);
        return {};
    }
    return LeftWorkFile(fd);
}

LeftWorkFile::~LeftWorkFile() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace os
