#include "os/lockslot.h"

#include <fcntl.h>
#include <unistd.h>

#include "os/workfile.h"

namespace os {

namespace {

bool setLock(int fd, int slot, short type, int cmd, struct flock* out = nullptr) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = slot;
    fl.l_len = 1;
    const bool ok = ::fcntl(fd, cmd, &fl) == 0;
    if (out) *out = fl;
    return ok;
}

}  // namespace

bool LockSlot::take(const std::string& file, int slots) {
    if (held() && file == file_) return true;
    release();
    const int fd = openSharedFile(file, O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    for (int s = 0; s < slots; ++s) {
        if (setLock(fd, s, F_WRLCK, F_OFD_SETLK)) {
            fd_ = fd;
            no_ = s;
            file_ = file;
            return true;
        }
    }
    ::close(fd);
    return false;
}

void LockSlot::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    no_ = -1;
    file_.clear();
}

int LockSlot::othersHeld(const std::string& file, int slots) const {
    const int fd = openSharedFile(file, O_RDWR | O_CLOEXEC);
    if (fd < 0) return 0;
    int n = 0;
    for (int s = 0; s < slots; ++s) {
        if (s == no_) continue;
        struct flock fl {};
        if (setLock(fd, s, F_WRLCK, F_OFD_GETLK, &fl) && fl.l_type != F_UNLCK) ++n;
    }
    ::close(fd);
    return n;
}

}  // namespace os
