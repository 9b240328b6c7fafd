#include "report/workfile.h"

#include <fcntl.h>
#include <unistd.h>

#include "os/listing.h"
#include "os/workfile.h"
#include "report/error.h"

namespace report {

WorkFile::WorkFile(std::string target, const std::string& suffix, std::string failure)
    : target_(std::move(target)), work_(os::workNameBeside(target_, suffix)), failure_(std::move(failure)) {
    // The rights of the printout it replaces, as it was opened before the work file was
    // made, given by the descriptor the making returned.
    const os::ReplacedFile replaced = os::ReplacedFile::openedAt(target_);
    fd_ = os::createWorkFile(work_, O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) throw Error(failure_);
    if (os::takeAccessRightsOfReplaced(fd_, replaced, target_) != 0) {
        const int fd = release();
        os::removeOpened(fd, work_);
        ::close(fd);
        throw Error(failure_);
    }
}

WorkFile::~WorkFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) os::removeOwnWork(work_);
}

int WorkFile::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void WorkFile::putInPlace() {
    if (fd_ >= 0 && ::close(release()) != 0) throw Error(failure_);
    if (os::replaceEntry(work_, target_) != 0) throw Error(failure_);
    placed_ = true;
}

}  // namespace report
