#include "dbf/filelock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "dbf/error.h"
#include "os/localfs.h"
#include "os/workfile.h"
#include "os/syncs.h"
#include "os/together.h"

namespace dbf {

namespace testing {
void (*beforeWrite)() = nullptr;
FileWatch* watch = nullptr;

bool writesWatched() { return beforeWrite != nullptr || watch != nullptr; }

void noteWrite(int fd, std::uint64_t off, const void* bytes, std::size_t len) {
    if (beforeWrite) beforeWrite();
    if (watch) watch->write(fd, off, bytes, len);
}

void noteResize(int fd, std::uint64_t size) {
    if (beforeWrite) beforeWrite();
    if (watch) watch->resize(fd, size);
}
}  // namespace testing

namespace {
std::atomic<bool> synced{true};
}

void setSyncedChanges(bool on) { synced = on; }
bool syncedChanges() { return synced; }

namespace {

std::string sysError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

struct flock ofdRegion(short type, std::uint64_t start, std::uint64_t len) {
    struct flock fl{};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(len);
    fl.l_pid = 0;  // required for open-file-description locks
    return fl;
}

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

namespace {

std::vector<std::string>& foldersReadWithSecondNames() {
    thread_local std::vector<std::string> folders;
    return folders;
}

// Whether a file at `path` opened for `flags` may have a second name (SecondNamesReadBelow).
bool secondNameRead(const std::string& path, int flags) {
    if ((flags & O_ACCMODE) != O_RDONLY) return false;
    for (const std::string& folder : foldersReadWithSecondNames())
        if (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/') return true;
    return false;
}

}  // namespace

SecondNamesReadBelow::SecondNamesReadBelow(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.ends_with('/')) f.pop_back();
    foldersReadWithSecondNames().push_back(f);
}

SecondNamesReadBelow::~SecondNamesReadBelow() { foldersReadWithSecondNames().pop_back(); }

namespace {

// The refusals of a file for what stands at its name, each with its reason.
[[noreturn]] void refuseFifo(const std::string& path) {
    throw Error(path, "is a fifo, not a file of the program's: it was not waited on");
}
[[noreturn]] void refuseDevice(const std::string& path) {
    throw Error(path, "is a device, not a file of the program's: it was neither read nor written");
}
[[noreturn]] void refuseNoFile(const std::string& path) {
    throw Error(path, "is no regular file, not a file of the program's: it was neither read nor written");
}
[[noreturn]] void refuseReplacedWhileOpened(const std::string& path) {
    throw Error(path, "was replaced by another file at each try to open it: it was neither read nor written");
}

// `path` opened for `flags` without waiting on what stands there, decided by one look at
// it (os::openNamed: a file that went from its name before its names were counted is
// looked for again); a dbf::Error naming it where it can't be or has a second name, one
// that says so where O_NOFOLLOW met a link at its name, and one that names what stands
// there where it is no file of the program's (refusePlanted). Where second names are read
// (SecondNamesReadBelow), the names are not counted.
FileHandle opened(const std::string& path, int flags) {
    struct stat seen{};
    os::Names names = os::Names::Sole;
    const int fd = secondNameRead(path, flags) ? os::openLookedAt(path, flags | O_CLOEXEC, seen)
                                               : os::openNamed(path, flags | O_CLOEXEC, seen, names);
    if (fd >= 0) {
        FileHandle handle(fd);
        if (names != os::Names::Sole) refuseFileWithSecondName(path);
        return handle;
    }
    const int error = errno;
    if (names == os::Names::Gone) refuseReplacedWhileOpened(path);
    if (S_ISLNK(seen.st_mode)) refuseLink(path);
    if (seen.st_mode != 0 && !S_ISREG(seen.st_mode)) refusePlanted(path, seen);
    // A regular file there with a second name, which may be a colleague's file linked at
    // the name: told as such, whatever its rights.
    if (error == EACCES && seen.st_nlink > 1 && !secondNameRead(path, flags)) refuseFileWithSecondName(path);
    errno = error;
    throw Error(path, sysError("cannot open"));
}

}  // namespace

void refusePlanted(const std::string& path, const struct stat& opened) {
    if (S_ISFIFO(opened.st_mode)) refuseFifo(path);
    if (S_ISCHR(opened.st_mode) || S_ISBLK(opened.st_mode)) refuseDevice(path);
    if (!S_ISREG(opened.st_mode)) refuseNoFile(path);
}

void refuseLink(const std::string& path) {
    throw Error(path, "is a symbolic link, through which the program does not write");
}

void refuseFileWithSecondName(const std::string& path) {
    throw Error(path, "has a second name (a hard link), not a file of its own: it was neither read nor written");
}

void refuseSecondName(const std::string& path, const std::string& other) {
    if (other.empty())
        throw Error(path, "is a second name of another file, not a file of its own: nothing was written into it");
    throw Error(path, "is a second name of the file " + other + ", not a file of its own: nothing was written into it");
}

void refuseJournalOfAnother(const std::string& path, const std::string& owner) {
    throw Error(path, "is the journal of the table " + owner +
                          ", not of this one: nothing was rolled back or written into it");
}

void refuseJournalOfReplaced(const std::string& path) {
    throw Error(path, "is the journal of a change made on another file at the table's name, not on this one: nothing "
                      "was rolled back or written into it");
}

namespace {
void refuseSecondNameOfNone(const std::string& path) { refuseSecondName(path, {}); }

// The reason `refuse` gives around the other name it names, as it gives it.
std::pair<std::string, std::string> reasonAroundTheOther(void (*refuse)(const std::string&, const std::string&)) {
    static const std::string mark = "\x01";
    try {
        refuse({}, mark);
    } catch (const Error& given) {
        const std::string reason = std::string(given.what()).substr(2);
        const std::size_t at = reason.find(mark);
        return {reason.substr(0, at), reason.substr(at + mark.size())};
    }
    return {};
}
}  // namespace

bool refusedForWhatStandsThere(const Error& e) {
    // The reasons as the refusals themselves give them.
    static const std::vector<std::string> reasons = [] {
        std::vector<std::string> out;
        for (void (*refuse)(const std::string&) :
             {refuseFifo, refuseDevice, refuseNoFile, refuseReplacedWhileOpened, refuseLink, refuseFileWithSecondName,
              refuseSecondNameOfNone, refuseJournalOfReplaced}) {
            try {
                refuse({});
            } catch (const Error& given) {
                out.push_back(std::string(given.what()).substr(2));
            }
        }
        return out;
    }();
    const std::string_view what = e.what();
    if (!what.starts_with(e.file() + ": ")) return false;
    const std::string_view reason = what.substr(e.file().size() + 2);
    static const std::pair<std::string, std::string> aroundTheOthers[] = {
        reasonAroundTheOther(refuseSecondName), reasonAroundTheOther(refuseJournalOfAnother)};
    for (const auto& [before, after] : aroundTheOthers)
        if (reason.size() > before.size() + after.size() && reason.starts_with(before) && reason.ends_with(after))
            return true;
    return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
}

FileHandle FileHandle::open(const std::string& path, bool write) {
    // Another user of the shared folder may put a link at a table's, memo's or index's
    // name: each write would land in the file it points at. A file is written only where
    // its own name holds it (the folders above may be links). Reading follows a link, as
    // other tools reading the folder's files do.
    return opened(path, write ? O_RDWR | O_NOFOLLOW : O_RDONLY);
}

FileHandle FileHandle::reopen(int flags) const {
    return FileHandle(::open(("/proc/self/fd/" + std::to_string(fd_)).c_str(), flags | O_CLOEXEC));
}

void FileHandle::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

namespace {
std::atomic<std::uint64_t> refusedTries{0};
}  // namespace

std::uint64_t refusedLockTries() { return refusedTries.load(std::memory_order_relaxed); }

bool FileHandle::tryLock(std::uint64_t start, std::uint64_t len, bool exclusive) const {
    struct flock fl = ofdRegion(exclusive ? F_WRLCK : F_RDLCK, start, len);
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EAGAIN || errno == EACCES) {
        refusedTries.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    // A read-only descriptor can't hold a write lock: treat like a refusal.
    if (errno == EBADF) return false;
    throw Error("(lock)", sysError("lock failed"));
}

bool FileHandle::lockedElsewhere(std::uint64_t start, std::uint64_t len) const {
    return lockElsewhere(start, len).has_value();
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> FileHandle::lockElsewhere(std::uint64_t start,
                                                                                 std::uint64_t len) const {
    struct flock fl = ofdRegion(F_WRLCK, start, len);
    if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) throw Error("(lock)", sysError("lock test failed"));
    if (fl.l_type == F_UNLCK) return std::nullopt;
    const auto first = static_cast<std::uint64_t>(fl.l_start);
    // A length of 0 reaches to the end of every region.
    const std::uint64_t last = fl.l_len == 0 ? UINT64_MAX : first + static_cast<std::uint64_t>(fl.l_len) - 1;
    return std::pair{first, last};
}

void FileHandle::waitLock(std::uint64_t start, std::uint64_t len, bool exclusive) const {
    if (tryLock(start, len, exclusive)) return;
    struct flock fl = ofdRegion(exclusive ? F_WRLCK : F_RDLCK, start, len);
    while (::fcntl(fd_, F_OFD_SETLKW, &fl) != 0) {
        if (errno != EINTR) throw Error("(lock)", sysError("lock failed"));
    }
}

void FileHandle::unlock(std::uint64_t start, std::uint64_t len) const {
    struct flock fl = ofdRegion(F_UNLCK, start, len);
    ::fcntl(fd_, F_OFD_SETLK, &fl);
}

std::size_t FileHandle::preadSome(void* buf, std::size_t len, std::uint64_t off,
                                  const std::string& path) const {
    std::size_t done = 0;
    auto* p = static_cast<char*>(buf);
    while (done < len) {
        ssize_t n = ::pread(fd_, p + done, len - done, static_cast<off_t>(off + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Error(path, sysError("read failed"));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void FileHandle::pread(void* buf, std::size_t len, std::uint64_t off, const std::string& path) const {
    if (preadSome(buf, len, off, path) != len) throw Error(path, "unexpected end of file");
}

void FileHandle::pwrite(const void* buf, std::size_t len, std::uint64_t off,
                        const std::string& path) const {
    testing::noteWrite(fd_, off, buf, len);
    std::size_t done = 0;
    const auto* p = static_cast<const char*>(buf);
    while (done < len) {
        ssize_t n = ::pwrite(fd_, p + done, len - done, static_cast<off_t>(off + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Error(path, sysError("write failed"));
        }
        done += static_cast<std::size_t>(n);
    }
}

void FileHandle::truncate(std::uint64_t size, const std::string& path) const {
    testing::noteResize(fd_, size);
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) throw Error(path, sysError("cannot cut the file"));
}

void FileHandle::allocate(std::uint64_t size, std::uint64_t room, const std::string& path) const {
    testing::noteResize(fd_, size);
    // The room first, the size kept: a failure leaves the file as it was.
    if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(room)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        throw Error(path, sysError("cannot take room on the disk"));
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) throw Error(path, sysError("cannot size the file"));
}

std::uint64_t FileHandle::size(const std::string& path) const {
    struct stat st{};
    if (::fstat(fd_, &st) != 0) throw Error(path, sysError("stat failed"));
    return static_cast<std::uint64_t>(st.st_size);
}

void FileHandle::sync(const std::string& path) const {
    if (os::fdatasyncCounted(fd_) != 0) throw Error(path, sysError("sync failed"));
    if (testing::watch) testing::watch->synced(fd_);
}

void FileHandle::syncIfDurable(const std::string& path) const {
    if (syncedChanges()) sync(path);
}

void syncTogether(const std::vector<FileToSync>& files, bool wholeFileSystem) {
    std::vector<std::exception_ptr> failed(files.size());
    os::together(files.size(), [&](std::size_t i) {
        try {
            if (wholeFileSystem) files[i].file->syncFileSystem(files[i].path);
            else files[i].file->sync(files[i].path);
        } catch (...) {
            failed[i] = std::current_exception();
        }
    });
    for (const std::exception_ptr& f : failed)
        if (f) std::rethrow_exception(f);
}

void FileHandle::syncFileSystem(const std::string& path) const {
    if (os::syncfsCounted(fd_) != 0) throw Error(path, sysError("sync failed"));
    if (testing::watch) testing::watch->syncedAll(fd_);
}

bool FileHandle::onLocalFileSystem() const {
    struct statfs fs;
    return ::fstatfs(fd_, &fs) == 0 && os::localFileSystem(static_cast<unsigned long>(fs.f_type));
}

OpenClaim OpenClaim::tryClaim(const std::string& path, bool exclusive) {
    OpenClaim c;
    // A claim writes nothing (a write lock needs a descriptor that may write): it follows a
    // link as a read does, and the erase or rename it guards replaces the link itself.
    FileHandle fd = opened(path, exclusive ? O_RDWR : O_RDONLY);
    if (fd.tryLock(region::open, 1, exclusive)) c.fd_ = std::move(fd);
    return c;
}

}  // namespace dbf
