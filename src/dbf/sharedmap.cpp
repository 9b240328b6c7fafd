/*
 * Serves reads and writes by memory copy where the mapping covers them and by pread or pwrite
 * otherwise, decided anew at each call. A mapping that can't be made reports no error: base_ stays
 * null and all traffic takes the descriptor.
 */
#include "dbf/sharedmap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace dbf {

void SharedMap::map(const FileHandle& fd, bool writable, std::uint64_t length) {
    unmap();
    if (length == 0 || length > SIZE_MAX || !fd.onLocalFileSystem()) return;
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    // With pages of 4096 bytes, 5000 becomes 8192, and 8192 stays as it is.
    length = (length + page - 1) / page * page;
    // Through a description of its own: the mapping keeps none of `fd`'s locks alive.
    const FileHandle view = fd.reopen(writable ? O_RDWR : O_RDONLY);
    if (!view) return;
    void* m = ::mmap(nullptr, static_cast<std::size_t>(length), writable ? PROT_READ | PROT_WRITE : PROT_READ,
                     MAP_SHARED, view.fd(), 0);
    if (m == MAP_FAILED) return;
    base_ = static_cast<volatile unsigned char*>(m);
    length_ = length;
    writable_ = writable;
}

void SharedMap::unmap() {
    if (base_) ::munmap(const_cast<unsigned char*>(base_), static_cast<std::size_t>(length_));
    base_ = nullptr;
    length_ = 0;
    writable_ = false;
}

void SharedMap::read(const FileHandle& fd, void* buf, std::size_t len, std::uint64_t off, std::uint64_t within,
                     const std::string& path) const {
    // With 8192 bytes mapped and within at 5000, 100 bytes at 4950 would end at 5050, so they go
    // through pread.
    if (!covers(len, off, within)) {
        fd.pread(buf, len, off, path);
        return;
    }
    std::memcpy(buf, const_cast<const unsigned char*>(base_) + off, len);
}

void SharedMap::write(const FileHandle& fd, const void* buf, std::size_t len, std::uint64_t off,
                      std::uint64_t within, const std::string& path) {
    // A mapping made read-only can't be stored into, so its writes take the descriptor too.
    if (!writable_ || !covers(len, off, within)) {
        fd.pwrite(buf, len, off, path);
        return;
    }
    testing::noteWrite(fd.fd(), off, buf, len);
    std::memcpy(const_cast<unsigned char*>(base_) + off, buf, len);
}

}  // namespace dbf
