#include "os/folderrights.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/path.h"

namespace os {

int giveRights(int fd, mode_t mode, gid_t group) {
    struct stat made;
    if (::fstat(fd, &made) != 0) return errno;
    if (made.st_gid != group && ::fchown(fd, static_cast<uid_t>(-1), group) != 0) {
        if (errno != EPERM) return errno;
        mode = (mode & ~mode_t(070)) | ((mode & 07) << 3);
    }
    if ((made.st_mode & 07777) == mode) return 0;
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

int giveFolderRights(int fd, const std::string& folder, mode_t most) {
    struct stat made, where;
    if (::fstat(fd, &made) != 0 || ::stat(folder.c_str(), &where) != 0) return errno;
    if (S_ISDIR(made.st_mode)) return giveRights(fd, where.st_mode & 02777 & most, where.st_gid);
    // A folder everybody may write in but nobody may clear of another's files (sticky and
    // writable by all, as /tmp) gives a file no write for anybody but its owner; one only
    // the office's group writes keeps the group's write, sticky or not.
    const bool everybodyWrites = (where.st_mode & S_ISVTX) && (where.st_mode & S_IWOTH);
    const mode_t writers = everybodyWrites ? mode_t(022) : mode_t(0);
    return giveRights(fd, where.st_mode & 0666 & ~writers & most, where.st_gid);
}

int giveFolderRightsAt(const std::string& path) {
    // A folder's name ends in a slash where it was written so: the entry is the name
    // without it (with it, a link there would be followed).
    std::string entry = path;
    while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
    const int fd = ::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    int error = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (error == 0 && st.st_uid == ::geteuid()) error = giveFolderRights(fd, folderOf(entry));
    ::close(fd);
    return error;
}

}  // namespace os
