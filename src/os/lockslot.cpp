#include "os/lockslot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>

#include "os/workfile.h"

namespace os {

namespace {

// The notes lie after the bytes the slots lock, each in a field of its own.
constexpr off_t notesStart = 4096;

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

// The lock file at `file` opened to look at, only to read, decided as a take decides
// (os::openSharedFile): a regular file reached without following a link (a fifo planted
// there neither blocks the open nor is asked), never another user's with rights past the
// folder rule, which is nobody's lock file of the office (`refusal`, where given, is then
// kPastFolderRule, else 0). A second name at the name is looked at as it is: a take holds
// none in it but where somebody holds a lock in it, and then it is the file they hold.
// One this user may read but not write is looked at too. -1 where there is none to look at.
int openToLook(const std::string& file, int* refusal) {
    if (refusal) *refusal = 0;
    bool secondName = false;
    const int fd = openRegular(file, O_RDONLY | O_CLOEXEC, secondName);
    if (fd < 0 || !pastFolderRule(fd, file)) return fd;
    ::close(fd);
    if (refusal) *refusal = kPastFolderRule;
    return -1;
}

}  // namespace

bool LockSlot::take(const std::string& file, int slots) {
    refusal_ = 0;
    if (held() && file == file_) return true;
    release();
    // A slot counts only in the file still at the name once it is held: one that was
    // removed from it meanwhile (os::openSharedFile) is nobody's lock file any more, and
    // the round is taken again in the one there now.
    for (int round = 0; round < 3; ++round) {
        const int fd = openSharedFile(file, O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            // A second name at the file's name that somebody holds: held, as a slot is.
            refusal_ = errno == EBUSY ? 0 : errno;
            return false;
        }
        int s = 0;
        while (s < slots && !setLock(fd, s, F_WRLCK, F_OFD_SETLK)) ++s;
        if (!stillAt(fd, file)) {
            ::close(fd);
            continue;
        }
        if (s == slots) {
            ::close(fd);
            return false;
        }
        fd_ = fd;
        no_ = s;
        file_ = file;
        return true;
    }
    return false;
}

void LockSlot::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    no_ = -1;
    file_.clear();
}

int LockSlot::othersHeld(const std::string& file, int slots) const {
    return static_cast<int>(heldByOthers(file, slots).size());
}

std::vector<int> LockSlot::heldByOthers(const std::string& file, int slots, int* refusal) const {
    std::vector<int> held;
    const int fd = openToLook(file, refusal);
    if (fd < 0) return held;
    for (int s = 0; s < slots; ++s) {
        if (s == no_) continue;
        struct flock fl {};
        if (setLock(fd, s, F_WRLCK, F_OFD_GETLK, &fl) && fl.l_type != F_UNLCK) held.push_back(s);
    }
    ::close(fd);
    return held;
}

bool LockSlot::note(const std::string& text) {
    if (fd_ < 0) return false;
    std::string line = text.substr(0, std::min<std::size_t>(text.size(), kNoteWidth - 1));
    for (char& c : line)
        if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    line.resize(kNoteWidth, '\0');
    const off_t at = notesStart + static_cast<off_t>(no_) * kNoteWidth;
    return ::pwrite(fd_, line.data(), line.size(), at) == static_cast<ssize_t>(line.size());
}

std::string LockSlot::noteOf(const std::string& file, int slot) {
    const int fd = openToLook(file, nullptr);
    if (fd < 0) return {};
    char buf[kNoteWidth] = {};
    const ssize_t got = ::pread(fd, buf, sizeof buf, notesStart + static_cast<off_t>(slot) * kNoteWidth);
    ::close(fd);
    if (got <= 0) return {};
    return std::string(buf, ::strnlen(buf, static_cast<std::size_t>(got)));
}

}  // namespace os
