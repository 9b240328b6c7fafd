/*
 * Guards a run with two neighbouring one-byte locks in one file: atGate waits for the gate, take
 * tries the run without waiting, passGate and end release them separately.
 */
#include "dbf/runlock.h"

#include <fcntl.h>

#include <cerrno>

#include "os/workfile.h"

namespace dbf {

namespace {

constexpr std::uint64_t kRun = region::open;
constexpr std::uint64_t kGate = region::open + 1;

}  // namespace

RunLock RunLock::atGate(const std::string& path) {
    RunLock lock;
    for (int round = 0; round < 3; ++round) {
        const int fd = os::openSharedFile(path, O_RDWR | O_CLOEXEC);
        if (fd < 0) break;
        FileHandle f(fd);
        f.waitLock(kGate, 1, true);
        // Checked after the wait, during which the name may have come to mean another file; a
        // mismatch opens it again.
        if (os::stillAt(f.fd(), path)) {
            lock.file_ = std::move(f);
            return lock;
        }
        // The name kept changing under the opens (a colleague planting at it).
        errno = EEXIST;
    }
    return lock;
}

bool RunLock::take() const { return file_.tryLock(kRun, 1, true); }

void RunLock::passGate() const { file_.unlock(kGate, 1); }

void RunLock::end() const { file_.unlock(kRun, 1); }

}  // namespace dbf
