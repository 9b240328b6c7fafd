/*
 * Appends memo texts to a file of fixed-size blocks and reads them back by block number. Reading
 * and appending go through the table's journal where one is set, and straight to the file
 * otherwise. An append works out its place from the file's size while it holds a lock on the
 * header, then writes the text and after it the header. The block number it answers is what a
 * later read or a validity check takes.
 */
#include "dbf/memo.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "dbf/bytes.h"
#include "dbf/error.h"
#include "dbf/journal.h"
#include "dbf/limits.h"
#include "os/listing.h"
#include "os/workfile.h"

namespace dbf {

MemoFile::MemoFile(const std::string& path, const std::string& table, bool write) : path_(path), table_(table) {
    fd_ = FileHandle::open(path, write);
    if (fd_.size(path) < blockSize) throw Error(path, "memo file header is truncated");
}

void MemoFile::create(const std::string& path) {
    int fd = os::createWorkFile(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) throw Error(path, "cannot create memo file");
    FileHandle h(fd);
    unsigned char head[blockSize] = {};
    wr32(head, 1);
    head[16] = 0x03;
    h.pwrite(head, sizeof head, 0, path);
}

bool MemoFile::holds(std::uint32_t block) const {
    const std::uint64_t size = journal_ ? journal_->sizeOf(path_, fd_) : fd_.size(path_);
    return block == 0 || static_cast<std::uint64_t>(block) * blockSize < size;
}

// Block 3 starts at byte 1536. The text is gathered in chunks of up to 4096 bytes and ends at the
// first 0x1A, so an end mark split between two chunks is no problem. Such a byte inside a text
// would cut it short.
std::string MemoFile::read(std::uint32_t block) const {
    std::string out;
    if (block == 0) return out;
    std::uint64_t size = journal_ ? journal_->sizeOf(path_, fd_) : fd_.size(path_);
    std::uint64_t off = static_cast<std::uint64_t>(block) * blockSize;
    if (off >= size) throw Error(path_, "memo block " + std::to_string(block) + " lies beyond the memo file");
    char buf[4096];
    while (off < size) {
        std::size_t n = journal_ ? journal_->readSome(path_, fd_, buf, sizeof buf, off)
                                 : fd_.preadSome(buf, sizeof buf, off, path_);
        if (n == 0) break;
        const void* end = std::memchr(buf, 0x1A, n);
        if (end) {
            out.append(buf, static_cast<const char*>(end) - buf);
            return out;
        }
        out.append(buf, n);
        off += n;
    }
    return out;  // no end mark: the text up to the end of the file
}

std::uint32_t MemoFile::write(std::string_view bytes) {
    if (bytes.empty()) return 0;
    if (!journal_) return append(bytes);
    // The scope spans the whole append, so that the text and the header belong to one journalled
    // change.
    Journal::Scope change(*journal_);
    return append(bytes);
}

std::uint32_t MemoFile::append(std::string_view bytes) {
    // The size must be taken under this lock: two programs that append at once would otherwise
    // pick the same first block.
    fd_.waitLock(region::header, 1, true);
    try {
        // New blocks go at the file's end. The header's next free block is only a hint,
        // which a damaged header may point before the end or far beyond it.
        const std::uint64_t size = journal_ ? journal_->sizeOf(path_, fd_) : fd_.size(path_);
        // A text of 600 bytes in a file of 1536 bytes: sizeBlocks is 3, len 602, padded 1024. The
        // memo takes blocks 3 and 4, and the header then names block 5. The minimum of 1 keeps
        // block 0 for the header.
        std::uint64_t sizeBlocks = std::max<std::uint64_t>(1, (size + blockSize - 1) / blockSize);
        std::size_t len = bytes.size() + 2;
        std::size_t padded = (len + blockSize - 1) / blockSize * blockSize;
        limits::checkMemo(path_, table_, (sizeBlocks + padded / blockSize) * blockSize);
        const auto next = static_cast<std::uint32_t>(sizeBlocks);
        std::vector<char> data(padded, '\0');
        std::memcpy(data.data(), bytes.data(), bytes.size());
        data[bytes.size()] = 0x1A;
        data[bytes.size() + 1] = 0x1A;
        unsigned char head[4];
        wr32(head, next + static_cast<std::uint32_t>(padded / blockSize));
        const std::uint64_t at = static_cast<std::uint64_t>(next) * blockSize;
        if (journal_) {
            // The journal needs the old header bytes before they are overwritten.
            journal_->keepFromFile(path_, fd_, 0, 4);
            journal_->overwrite(path_, fd_, at, data.data(), data.size());
            journal_->overwrite(path_, fd_, 0, head, 4);
        } else {
            fd_.pwrite(data.data(), data.size(), at, path_);
            fd_.pwrite(head, 4, 0, path_);
        }
        fd_.unlock(region::header, 1);
        return next;
    } catch (...) {
        fd_.unlock(region::header, 1);
        throw;
    }
}

}  // namespace dbf
