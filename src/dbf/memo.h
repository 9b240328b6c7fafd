#pragma once
// dBASE III memo file (.DBT): 512-byte blocks, block 0 holds the next free block, a
// memo runs from its first block to the end mark 0x1A 0x1A. A changed memo is written
// to new blocks at the end, so the old text stays intact until the record points at
// the new one.
#include <cstdint>
#include <string>

#include "dbf/filelock.h"

namespace dbf {

class Journal;

class MemoFile {
public:
    static constexpr std::uint32_t blockSize = 512;

    // `table`: the table whose memos these are, named where a limit refuses a memo.
    MemoFile(const std::string& path, const std::string& table, bool write);
    // A new, empty memo file.
    static void create(const std::string& path);

    const std::string& path() const { return path_; }
    // The stored bytes of the memo at `block` (code page 850); empty for block 0.
    std::string read(std::uint32_t block) const;
    // Whether a memo pointer to `block` lies within the file (0: no memo, always).
    bool holds(std::uint32_t block) const;
    // Writes a memo at the end and answers its first block; 0 for an empty text.
    std::uint32_t write(std::string_view bytes);
    // The journal of the table whose memos these are.
    void setJournal(Journal* j) { journal_ = j; }

private:
    std::uint32_t append(std::string_view bytes);

    std::string path_, table_;
    FileHandle fd_;
    Journal* journal_ = nullptr;
};

}  // namespace dbf
