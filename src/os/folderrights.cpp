#include "os/folderrights.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace os {

int giveFolderRights(int fd, const std::string& folder) {
    struct stat made, where;
    if (::fstat(fd, &made) != 0 || ::stat(folder.c_str(), &where) != 0) return errno;
    mode_t mode = S_ISDIR(made.st_mode) ? where.st_mode & 02777 : where.st_mode & 0666;
    if (made.st_gid != where.st_gid && ::fchown(fd, static_cast<uid_t>(-1), where.st_gid) != 0) {
        if (errno != EPERM) return errno;
        mode = (mode & ~mode_t(070)) | ((mode & 07) << 3);
    }
    if ((made.st_mode & 02777) == mode) return 0;
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

std::string folderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace os
