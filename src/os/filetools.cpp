#include "os/filetools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "os/drivemap.h"
#include "os/error.h"
#include "os/path.h"
#include "os/syncs.h"

namespace os {

namespace {

std::string parentOf(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    auto slash = p.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

bool folderExists(const std::string& nativePath) {
    struct stat st;
    return ::stat(nativePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

int failureCode(int error, const std::string& nativePath) {
    switch (error) {
    case ENOENT: return folderExists(parentOf(nativePath)) ? code::kFileNotFound : code::kPathNotFound;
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
// The work file beside `target`; renamed over it, or removed on failure.
bool putInPlace(const std::filesystem::path& work, const std::filesystem::path& target, std::error_code& ec) {
    if (!ec) std::filesystem::rename(work, target, ec);
    if (!ec) return true;
    std::error_code ignored;
    std::filesystem::remove(work, ignored);
    return false;
}
}  // namespace

bool replaceFile(const std::string& name, std::string_view content) {
    const std::filesystem::path target = native(name);
    const std::filesystem::path work = target.string() + ".new";
    std::error_code ec;
    {
        std::ofstream out(work, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    return putInPlace(work, target, ec);
}

int replaceFileCode(const std::string& name, std::string_view content) {
    const std::string target = native(name);
    const std::string work = target + ".new";
    const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return failureCode(errno, work);
    int error = 0;
    for (std::size_t done = 0; done < content.size() && error == 0;) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (error == 0 && fsyncCounted(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(work.c_str(), target.c_str()) != 0) error = errno;
    if (error == 0) {
        forgetListings();
        return code::kOk;
    }
    ::unlink(work.c_str());
    return failureCode(error, target);
}

void copyFile(const std::string& from, const std::string& to) {
    const std::filesystem::path target = native(to);
    const std::filesystem::path work = target.string() + ".veqtmp";
    std::error_code ec;
    std::filesystem::copy_file(native(from), work, std::filesystem::copy_options::overwrite_existing, ec);
    if (!putInPlace(work, target, ec)) throw Error(to, "cannot copy " + from + ": " + ec.message());
}

int deleteFile(const std::string& name) {
    std::string path = native(name);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return code::kAccessDenied;
    if (::unlink(path.c_str()) != 0) return failureCode(errno, path);
    forgetListings();
    return code::kOk;
}

int changeFolder(const std::string& name) {
    std::string path = native(name);
    if (::chdir(path.c_str()) != 0) return failureCode(errno, path);
    return code::kOk;
}

int makeFolder(const std::string& name) {
    std::string path = native(name);
    if (::mkdir(path.c_str(), 0777) != 0) return failureCode(errno, path);
    forgetListings();
    return code::kOk;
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
