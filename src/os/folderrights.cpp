#include "os/folderrights.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/officegroup.h"
#include "os/path.h"

namespace os {

namespace {

// The folder the open file or folder `fd` lies in, looked at: false where its name can't
// be told (it was removed meanwhile).
bool folderOfOpen(int fd, struct stat& where) {
    char name[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name - 1);
    if (n <= 0 || name[0] != '/') return false;
    const std::string path(name, static_cast<std::size_t>(n));
    if (path.size() > 10 && path.compare(path.size() - 10, 10, " (deleted)") == 0) return false;
    return ::stat(folderOf(path).c_str(), &where) == 0;
}

// `mode` for the file or folder `fd` (of stat `made`) cut to what the folder rule allows
// in the folder `folder` (its stat; where none is given, the one `fd` lies in).
mode_t withinFolderRule(int fd, const struct stat& made, mode_t mode, const struct stat* folder) {
    const mode_t umask = processUmask();
    const bool isFolder = S_ISDIR(made.st_mode);
    // Everybody else gets no more than the umask lets through, and than the folder's rule
    // gives them there (no write in a folder everybody writes, no run of a file).
    mode_t others = mode & ~umask & 07;
    struct stat where;
    if (folder == nullptr && folderOfOpen(fd, where)) folder = &where;
    if (folder != nullptr) others &= folderRightsFor(folder->st_mode, isFolder, umask) & 07;
    if (!isFolder) others &= 06;
    // A file never gets a set-id bit; a folder keeps the set-group and sticky bits asked.
    return (isFolder ? mode & 03000 : 0) | (mode & 0770) | others;
}

// giveRights within the rule of the folder `folder` (its stat; nullptr: the one `fd` lies
// in): a file given the rights of the folder it will be renamed into is cut to those.
int giveRightsIn(int fd, mode_t mode, gid_t group, const struct stat* folder) {
    struct stat made;
    if (::fstat(fd, &made) != 0) return errno;
    mode = withinFolderRule(fd, made, mode, folder);
    if (made.st_gid != group && ::fchown(fd, static_cast<uid_t>(-1), group) != 0) {
        if (errno != EPERM) return errno;
        mode = (mode & ~mode_t(070)) | ((mode & 07) << 3);
    }
    if ((made.st_mode & 07777) == mode) return 0;
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// The group of the folder `fd` (of stat `made`) made in the folder everybody writes of
// stat `where`, given where this user may give it: the office's where it was told
// (os/officegroup.h), else the folder's (a 1777 folder given to the office), else the
// maker's own stays (a 1777 folder of root's, the office's group untold). `group` is the
// one it has then; 0, else the errno of the failure.
int giveOfficesGroup(int fd, const struct stat& made, const struct stat& where, gid_t& group) {
    std::vector<gid_t> wanted;
    if (const std::optional<gid_t> office = officeGroup()) wanted.push_back(*office);
    wanted.push_back(where.st_gid);
    for (const gid_t candidate : wanted) {
        if (made.st_gid == candidate || ::fchown(fd, static_cast<uid_t>(-1), candidate) == 0) {
            group = candidate;
            return 0;
        }
        if (errno != EPERM) return errno;
    }
    group = made.st_gid;
    return 0;
}

}  // namespace

int giveRights(int fd, mode_t mode, gid_t group) { return giveRightsIn(fd, mode, group, nullptr); }

bool everybodyWritesSticky(mode_t folder) { return (folder & S_ISVTX) && (folder & S_IWOTH); }

bool groupWritesSticky(mode_t folder) { return (folder & S_ISVTX) && (folder & S_IWGRP) && !(folder & S_IWOTH); }

mode_t folderRightsFor(mode_t folder, bool isFolder, mode_t umask) {
    // Everybody else's bits never go past what the umask lets through: a folder everybody
    // may reach (2775) gives nothing to everybody of what a user makes under umask 077.
    const mode_t others = folder & ~umask & 07;
    if (isFolder) return (folder & (groupWritesSticky(folder) ? mode_t(02770) : mode_t(03770))) | others;
    // A folder everybody may write in but nobody may clear of another's files (sticky and
    // writable by all, as /tmp) gives a file no write for anybody but its owner; one only
    // the office's group writes keeps the group's write, sticky or not.
    return ((folder & 0660) | others) & 0666 & ~(everybodyWritesSticky(folder) ? mode_t(022) : mode_t(0));
}

mode_t rightsPastFolderRule(const struct stat& file, const struct stat& folder) {
    return file.st_mode & 0222 & ~folderRightsFor(folder.st_mode, false, 0);
}

bool keepsGivenRights(int fd) {
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x4D44UL:      // FAT
    case 0x2011BAB0UL:  // exFAT
    case 0x5346544EUL:  // NTFS
    case 0x7366746EUL:  // NTFS (ntfs3)
    case 0x65735546UL:  // FUSE
    case 0x01021997UL:  // 9P
    case 0x786F4256UL:  // vboxsf
        return false;
    default:
        return true;
    }
}

mode_t processUmask() {
    // The system tells the umask only by setting another: the one set for that moment is
    // the narrowest, and only this function sets it (the gate file-rights of
    // scripts/gates.txt), one call at a time, so that it always ends as it was.
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    const mode_t mask = ::umask(0777);
    ::umask(mask);
    return mask;
}

int giveFolderRights(int fd, const std::string& folder, mode_t most) {
    struct stat made, where;
    if (::fstat(fd, &made) != 0 || ::stat(folder.c_str(), &where) != 0) return errno;
    // A folder made where everybody writes and nobody clears another's files (1777, as
    // /tmp) is the office's own: the group's to work in, set-group, not sticky (the start
    // refuses a sticky folder the group writes) and closed to everybody else.
    if (S_ISDIR(made.st_mode) && everybodyWritesSticky(where.st_mode)) {
        gid_t group = made.st_gid;
        if (const int error = giveOfficesGroup(fd, made, where, group)) return error;
        return giveRightsIn(fd, mode_t(02770) & most, group, &where);
    }
    return giveRightsIn(fd, folderRightsFor(where.st_mode, S_ISDIR(made.st_mode), processUmask()) & most,
                        where.st_gid, &where);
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
