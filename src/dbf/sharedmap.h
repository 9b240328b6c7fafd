#pragma once
// A file mapped shared, where a shared table's changes read and write what every change
// touches (the record count, an index's header and pages): no system call for each, and
// every process sees the bytes at once, as it sees a pwrite, since both go to the one
// page cache. Only on a local disk; elsewhere, and where the mapping fails, reads and
// writes go through the descriptor. Only bytes the caller knows to lie within the file
// (`within`: the file's size as the caller knows it) go through the mapping: a mapped
// page past the end of the file can't be touched, and bytes written past the end into
// the last page wouldn't grow the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dbf/filelock.h"

namespace dbf {

class SharedMap {
public:
    SharedMap() = default;
    ~SharedMap() { unmap(); }
    SharedMap(const SharedMap&) = delete;
    SharedMap& operator=(const SharedMap&) = delete;

    // Maps the first `length` bytes of `fd` (rounded up to whole pages; the file may be
    // shorter and grow into them), writable for a writer.
    void map(const FileHandle& fd, bool writable, std::uint64_t length);
    void unmap();
    bool mapped() const { return base_ != nullptr; }
    // The mapped bytes, for a look without a system call; nullptr when not mapped.
    const volatile unsigned char* bytes() const { return base_; }

    void read(const FileHandle& fd, void* buf, std::size_t len, std::uint64_t off, std::uint64_t within,
              const std::string& path) const;
    // Writes as FileHandle::pwrite does (the test hook included).
    void write(const FileHandle& fd, const void* buf, std::size_t len, std::uint64_t off, std::uint64_t within,
               const std::string& path);

private:
    bool covers(std::size_t len, std::uint64_t off, std::uint64_t within) const {
        return base_ && off + len <= length_ && off + len <= within;
    }

    volatile unsigned char* base_ = nullptr;
    std::uint64_t length_ = 0;
    bool writable_ = false;
};

}  // namespace dbf
