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

mode_t folderRightsFor(mode_t folder, bool isFolder, mode_t asMade) {
    // The others' bits never go past those the file or folder was made with: what the
    // umask of its maker let through (a folder everybody may reach, 2775, gives nothing
    // to everybody of a file made under umask 077).
    const mode_t others = folder & asMade & 07;
    if (isFolder) return (folder & 03770) | others;
    // A folder everybody may write in but nobody may clear of another's files (sticky and
    // writable by all, as /tmp) gives a file no write for anybody but its owner; one only
    // the office's group writes keeps the group's write, sticky or not.
    const bool everybodyWrites = (folder & S_ISVTX) && (folder & S_IWOTH);
    return ((folder & 0660) | others) & 0666 & ~(everybodyWrites ? mode_t(022) : mode_t(0));
}

int giveFolderRights(int fd, const std::string& folder, mode_t most) {
    struct stat made, where;
    if (::fstat(fd, &made) != 0 || ::stat(folder.c_str(), &where) != 0) return errno;
    return giveRights(fd, folderRightsFor(where.st_mode, S_ISDIR(made.st_mode), made.st_mode) & most, where.st_gid);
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
