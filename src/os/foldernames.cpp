#include "os/foldernames.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace os {

namespace {

constexpr unsigned long kExt4 = 0xEF53UL;  // ext2, ext3 and ext4 alike
// A part for each of so many bytes of the folder, at most as many as cores.
constexpr std::size_t kBytesOfAPart = 192 * 1024;
constexpr std::size_t kMostParts = 8;
// The positions of ext4's hash order lie below 2^63 (its end of the folder is 2^63-1).
constexpr std::uint64_t kPositions = std::uint64_t{1} << 63;
constexpr std::uint64_t kNoEnd = std::numeric_limits<std::uint64_t>::max();

// One record of getdents64.
struct Dirent64 {
    std::uint64_t ino;
    std::int64_t next;  // the position of the name after this one
    unsigned short size;
    unsigned char type;
    char name[];
};

class OpenFolder {
public:
    explicit OpenFolder(int fd) : fd_(fd) {}
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// The names of the folder open at `fd` from the position `from` (where its reading
// stands) to the first name at or after `to`, appended to `out`; false where the reading
// failed. The first name read may lie at or after `to` (its position is told only by the
// name after it): a name then stands in two parts.
bool readRange(int fd, std::uint64_t from, std::uint64_t to, std::string& out) {
    alignas(Dirent64) char buffer[32 * 1024];
    std::uint64_t at = from;
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t offset = 0; offset < got;) {
            const auto* entry = reinterpret_cast<const Dirent64*>(buffer + offset);
            if (at >= to) return true;
            const std::string_view name = entry->name;
            if (name != "." && name != "..") {
                out.append(name);
                out.push_back('\0');
            }
            at = static_cast<std::uint64_t>(entry->next);
            offset += entry->size;
        }
    }
}

// How many parts the folder open at `fd` is read in.
std::size_t partsOf(int fd) {
    struct statfs fs;
    struct stat st;
    int flags = 0;
    if (::fstatfs(fd, &fs) != 0 || static_cast<unsigned long>(fs.f_type) != kExt4 || ::fstat(fd, &st) != 0 ||
        ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || !(flags & FS_INDEX_FL))
        return 1;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(static_cast<std::size_t>(st.st_size) / kBytesOfAPart, 1,
                                   std::min(kMostParts, cores));
}

// The names of the folder open at `fd` read in `parts` ranges of positions at once, each
// through a descriptor of its own; false where any part failed.
bool readInParts(int fd, std::size_t parts, std::string& names) {
    const std::uint64_t span = kPositions / parts;
    std::vector<std::string> read(parts);
    std::vector<char> done(parts, 0);
    const auto readPart = [&](std::size_t part) {
        const OpenFolder own(part == 0 ? -1 : ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const int at = part == 0 ? fd : own.get();
        const std::uint64_t from = part * span, to = part + 1 == parts ? kNoEnd : from + span;
        done[part] = at >= 0 && ::lseek(at, static_cast<off_t>(from), SEEK_SET) == static_cast<off_t>(from) &&
                     readRange(at, from, to, read[part]);
    };
    std::vector<std::thread> threads;
    try {
        for (std::size_t part = 1; part < parts; ++part) threads.emplace_back(readPart, part);
    } catch (const std::system_error&) {
        // No thread to be had: the parts not begun are read here.
    }
    for (std::size_t part = threads.size() + 1; part < parts; ++part) readPart(part);
    readPart(0);
    for (std::thread& t : threads) t.join();
    if (std::find(done.begin(), done.end(), 0) != done.end()) return false;
    std::size_t size = 0;
    for (const std::string& part : read) size += part.size();
    names.reserve(names.size() + size);
    for (const std::string& part : read) names += part;
    return true;
}

}  // namespace

bool readFolderNames(const std::string& folder, std::string& names) {
    names.clear();
    const OpenFolder fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    if (const std::size_t parts = partsOf(fd.get()); parts > 1) {
        if (readInParts(fd.get(), parts, names)) return true;
        names.clear();
        if (::lseek(fd.get(), 0, SEEK_SET) != 0) return false;
    }
    // As readdir reads it: a reading that fails ends the names.
    readRange(fd.get(), 0, kNoEnd, names);
    return true;
}

std::size_t folderReadingParts(const std::string& folder) {
    const OpenFolder fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() < 0 ? 1 : partsOf(fd.get());
}

}  // namespace os
