#include "report/workfile.h"

#include <fcntl.h>
#include <unistd.h>

#include "os/listing.h"

namespace report {

void makeWorkFile(const std::string& path) {
    if (const int fd = os::createEntry(path, O_WRONLY | O_TRUNC | O_CLOEXEC, 0666); fd >= 0) ::close(fd);
}

}  // namespace report
