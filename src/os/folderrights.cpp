#include "os/folderrights.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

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

mode_t folderRightsFor(mode_t folder, bool isFolder, mode_t umask) {
    // Everybody else's bits never go past what the umask lets through: a folder everybody
    // may reach (2775) gives nothing to everybody of what a user makes under umask 077.
    const mode_t others = folder & ~umask & 07;
    if (isFolder) return (folder & 03770) | others;
    // A folder everybody may write in but nobody may clear of another's files (sticky and
    // writable by all, as /tmp) gives a file no write for anybody but its owner; one only
    // the office's group writes keeps the group's write, sticky or not.
    const bool everybodyWrites = (folder & S_ISVTX) && (folder & S_IWOTH);
    return ((folder & 0660) | others) & 0666 & ~(everybodyWrites ? mode_t(022) : mode_t(0));
}

mode_t processUmask() {
    // The system tells the umask only by setting another: the one set for that moment is
    // the narrowest, and only this function sets it (scripts/check-file-writes.sh), one
    // call at a time, so that it always ends as it was.
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    const mode_t mask = ::umask(0777);
    ::umask(mask);
    return mask;
}

int giveFolderRights(int fd, const std::string& folder, mode_t most) {
    struct stat made, where;
    if (::fstat(fd, &made) != 0 || ::stat(folder.c_str(), &where) != 0) return errno;
    return giveRights(fd, folderRightsFor(where.st_mode, S_ISDIR(made.st_mode), processUmask()) & most, where.st_gid);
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
