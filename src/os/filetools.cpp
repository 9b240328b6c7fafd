#include "os/filetools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "os/drivemap.h"
#include "os/error.h"
#include "os/folderrights.h"
#include "os/listing.h"
#include "os/path.h"
#include "os/syncs.h"
#include "os/workfile.h"

namespace os {

namespace {

bool folderExists(const std::string& nativePath) {
    struct stat st;
    return ::stat(nativePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The file at `nativePath` opened to read where a regular file stands there, `st` its
// stat: never waited on, a fifo planted at the name is refused at once (EINVAL). -1 with
// errno else.
int openToRead(const std::string& nativePath, struct stat& st) {
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    const int error = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EINVAL);
    if (error == 0) return fd;
    ::close(fd);
    errno = error;
    return -1;
}

}  // namespace

int failureCode(int error, const std::string& nativePath) {
    switch (error) {
    case ENOENT: return folderExists(folderOf(nativePath)) ? code::kFileNotFound : code::kPathNotFound;
    case ENOTDIR: return code::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return code::kAccessDenied;
    case EBUSY:
    case ETXTBSY: return code::kInUse;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return code::kDiskFull;
    case EEXIST: return code::kAlreadyExists;
    default: return code::kFailed;
    }
}

namespace {

// The whole of `content` written to `fd`: 0, else the errno of the failure.
int writeAll(int fd, std::string_view content) {
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno != EINTR) return errno;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The rest of the file `from` copied to `to`: 0, else the errno of the failure.
int copyAll(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0) return 0;
        if (n < 0 && errno != EINTR) return errno;
        if (n > 0) {
            if (const int error = writeAll(to, std::string_view(buffer, static_cast<std::size_t>(n)))) return error;
        }
    }
}

// The work file `work` beside `target`, its writing closed with `error` (an errno, 0 for
// none): renamed over the target as it is, or removed on failure.
// All three changes of the folder go through its listing, which so keeps in step with
// them. 0, else the errno.
int putInPlace(const std::string& work, const std::string& target, int error) {
    if (error == 0 && replaceEntry(work, target) != 0) error = errno;
    if (error != 0) removeOwnWork(work);
    return error;
}

// Writes `content` as the whole file `target` (native) through this program's own work
// file beside it, synced before it takes the name: 0, else the errno of the failure. The
// work file gets the rights of the file opened at the name before it was made
// (os::takeAccessRightsOfReplaced), by the descriptor its making gave.
int replaceWhole(const std::string& target, std::string_view content, Entry* placed) {
    const ReplacedFile replaced = ReplacedFile::openedAt(target);
    const std::string work = workNameBeside(target, ".new");
    const int fd = createWorkFile(work, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = takeAccessRightsOfReplaced(fd, replaced, target);
    if (error == 0) error = writeAll(fd, content);
    struct stat written;
    if (placed && error == 0) error = ::fstat(fd, &written) == 0 ? 0 : errno;
    if (error == 0 && fsyncCounted(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    error = putInPlace(work, target, error);
    if (placed && error == 0) *placed = Entry::of(written);
    return error;
}

}  // namespace

std::string sharedWorkName(const std::string& name) { return workNameBeside(native(name), ".new"); }

int writeWholeSharedFileCode(const std::string& name, std::string_view content, Entry* placed) {
    const std::string target = native(name);
    const int error = replaceWhole(target, content, placed);
    return error == 0 ? code::kOk : failureCode(error, target);
}

void copyFileUnsynced(const std::string& from, const std::string& to) {
    const std::string target = native(to);
    const std::string work = workNameBeside(target, ".veqtmp");
    struct stat source;
    const std::string sourcePath = native(from);
    const int in = openToRead(sourcePath, source);
    // A source with a second name may be another user's file linked at the name: none of
    // it is read into a copy that others may read. One removed since it was opened is
    // copied as it was opened there.
    if (in >= 0 && namesOf(in, sourcePath) == Names::Second) {
        ::close(in);
        throw Error(to, "cannot copy " + from + ": it has a second name (a hard link), not a file of its own: it was not read");
    }
    int error = in < 0 ? errno : 0;
    const int out = error == 0 ? createWorkFile(work, O_WRONLY | O_CLOEXEC, 0600) : -1;
    if (error == 0 && out < 0) {
        error = errno;
    } else if (out >= 0) {
        // The copy is read by whoever may read its source, never by more: it takes the
        // source's rights, whatever the file it replaces allowed.
        error = takeAccessRightsOfSource(out, in);
        if (error == 0) error = copyAll(in, out);
        if (::close(out) != 0 && error == 0) error = errno;
        error = putInPlace(work, target, error);
    }
    if (in >= 0) ::close(in);
    if (error != 0) throw Error(to, "cannot copy " + from + ": " + std::strerror(error));
}

namespace {

// At most `limit` bytes of the file at `nativePath` from its start, or nullopt.
std::optional<std::string> readUpTo(const std::string& nativePath, std::size_t limit, Entry* read = nullptr) {
    struct stat st;
    const int fd = openToRead(nativePath, st);
    if (fd < 0) return std::nullopt;
    if (read) *read = Entry::of(st);
    std::string text;
    char buf[65536];
    ssize_t got = 0;
    while (text.size() < limit &&
           ((got = ::read(fd, buf, std::min(sizeof buf, limit - text.size()))) > 0 || (got < 0 && errno == EINTR)))
        if (got > 0) text.append(buf, static_cast<std::size_t>(got));
    ::close(fd);
    if (got < 0) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& nativePath, Entry* read) {
    return readUpTo(nativePath, std::string().max_size(), read);
}

std::optional<std::string> readFileStart(const std::string& nativePath, std::size_t bytes) {
    return readUpTo(nativePath, bytes);
}

int openRegularToRead(const std::string& nativePath) {
    struct stat st;
    return openToRead(nativePath, st);
}

int deleteFile(const std::string& name) {
    std::string path = native(name);
    const Entry seen = lookAt(path);
    if (seen.found && S_ISDIR(seen.mode)) return code::kAccessDenied;
    if (!seen.found) return failureCode(ENOENT, path);
    if (removeSeen(path, seen) != 0) return failureCode(errno, path);
    return code::kOk;
}

int changeFolder(const std::string& name) {
    std::string path = native(name);
    if (::chdir(path.c_str()) != 0) return failureCode(errno, path);
    return code::kOk;
}

namespace {

// One folder made at `path` (native) and given the rights of the folder it lies in once
// it stands there: 0, else -1 with errno.
int makeFolderInPlace(const std::string& path) {
    if (makeFolderEntry(path, 0777) != 0) return -1;
    giveFolderRightsAt(path);
    return 0;
}

// One folder made at `path` (native) with the rights of the folder it lies in, so that
// the office's group makes its files in it too, and has them from its first moment at
// the name: made under a work name of this program's closed to everybody else, given its
// rights and group there, and given the name only where nothing stands there. A member
// who meets the name made by another meanwhile finds it ready to write in; a program
// ended in between leaves only its work folder. Where the file system can't give a
// folder a name only where none stands (EPERM: the fallback's second name is refused to
// a folder), or the work folder can't be given its rights, the folder is made in place.
// 0, else -1 with errno (EEXIST: anything stands at the name).
int makeFolderWithItsRights(const std::string& name) {
    // A name written with a trailing slash names the folder without it.
    std::string path = name;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::string work = workNameBeside(path, ".neu");
    if (makeFolderEntry(work, 0700) != 0) return -1;
    const int fd = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const bool given = fd >= 0 && giveFolderRights(fd, folderOf(path)) == 0;
    if (fd >= 0) ::close(fd);
    if (given && placeEntry(work, path) == 0) return 0;
    const int error = given ? errno : EPERM;
    removeFolderEntry(work);
    if (error == EPERM) return makeFolderInPlace(path);
    errno = error;
    return -1;
}

}  // namespace

int makeFolder(const std::string& name) {
    std::string path = native(name);
    if (makeFolderWithItsRights(path) != 0) return failureCode(errno, path);
    return code::kOk;
}

int makeFolderPath(const std::string& nativePath) {
    std::string path = nativePath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    if (const std::string parent = folderOf(path); parent != path)
        if (const int error = makeFolderPath(parent)) return error;
    // Another program may make it at the same moment: then it stands.
    if (makeFolderWithItsRights(path) != 0 && errno != EEXIST) return errno;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

std::string folderName() {
    std::string name = systemName(currentFolder());
    if (name.size() > 1 && name[1] == ':') return name.substr(2);
    return name;
}

char currentDrive() { return drives().currentDrive(); }

bool changeDrive(char drive) {
    if (!DriveMap::isDrive(drive)) return false;
    std::string folder = drives().folder(drive);
    if (!folderExists(folder)) return false;
    std::string here = currentFolder();
    bool inside = folder == "/" || here == folder || startsWith(here, (folder + "/").c_str());
    if (!inside && ::chdir(folder.c_str()) != 0) return false;
    drives().setCurrentDrive(drive);
    return true;
}

DriveType driveType(const std::string& drive) {
    if (drive.empty() || !DriveMap::isDrive(drive[0])) return DriveType::None;
    std::string folder = drives().folder(drive[0]);
    struct statfs fs;
    if (!folderExists(folder) || ::statfs(folder.c_str(), &fs) != 0) return DriveType::None;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x01021997:  // 9P
        return DriveType::Network;
    default: break;
    }
    if (startsWith(folder, "/media/") || startsWith(folder, "/run/media/")) return DriveType::Removable;
    return DriveType::Fixed;
}

std::int64_t freeSpace(const std::string& drive) {
    if (drive.empty() || !DriveMap::isDrive(drive[0])) return -1;
    struct statvfs vfs;
    if (::statvfs(drives().folder(drive[0]).c_str(), &vfs) != 0) return -1;
    return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

std::int64_t freeSpaceAt(const std::string& nativeFolder) {
    struct statvfs vfs;
    if (nativeFolder.empty() || ::statvfs(nativeFolder.c_str(), &vfs) != 0) return -1;
    return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

bool isFolder(const std::string& name) { return folderExists(native(name)); }

bool isFile(const std::string& name) {
    struct stat st;
    return ::stat(native(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace os
