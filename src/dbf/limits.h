#pragma once
// What each file kind can hold, and the size most other dBASE programs stop at. A write
// that would pass one is refused before anything is written (the change then leaves the
// files as they were); tools that look after an installation warn when a file comes near.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace dbf::limits {

// A table's record count is 32 bits in its header; the lock byte of the last number it
// could count reserves a shared table's appends, so one number less is left to records.
constexpr std::uint64_t maxRecords = 0xFFFFFFFEull;
// The record length is 16 bits in the header (the deleted flag included).
constexpr std::uint64_t maxRecordBytes = 65535;
// The most fields a table takes (other dBASE programs read no more).
constexpr std::size_t maxFields = 1024;
// Many dBASE readers seek with signed 32-bit offsets: they read a table up to 2 GB.
constexpr std::uint64_t otherReadersBytes = 0x7FFFFFFFull;
// A memo is found by a block number of 32 bits (512-byte blocks): 2 TB in all; one memo
// text is at most what the file can still hold.
constexpr std::uint64_t memoBlockBytes = 512;
constexpr std::uint64_t maxMemoBytes = 0xFFFFFFFFull * memoBlockBytes;
// Index pages are found by 32-bit offsets.
constexpr std::uint64_t maxIndexBytes = 0xFFFFFFFFull;

// Whether tables may grow past the 2 GB other dBASE readers take (off by default: an
// installation turns it on only when no other program reads its tables).
void setTablesBeyondOtherReaders(bool on);
bool tablesBeyondOtherReaders();

// The largest size a table file may reach now.
std::uint64_t tableBytes();

// Throws dbf::Error naming `path` and the limit when a table of `records` records of
// `recordLen` bytes after a header of `headerLen` would pass a limit.
void checkTable(const std::string& path, std::uint64_t headerLen, std::uint64_t recordLen, std::uint64_t records);
// The same for a structure of `fields` fields whose records are `recordLen` bytes long
// (the deleted flag included).
void checkStructure(const std::string& path, std::size_t fields, std::uint64_t recordLen);
// The same for the memo file `memo` of the table `table` growing to `bytes`.
void checkMemo(const std::string& memo, const std::string& table, std::uint64_t bytes);
// The same for the index file `index` growing to `bytes`; `table`, where known, is named.
void checkIndex(const std::string& index, const std::string& table, std::uint64_t bytes);

// The limit a file comes nearest to, and how much of it the file uses.
enum class Limit { OtherReaders, Records, MemoFile, IndexFile };
struct Use {
    Limit limit;
    double share;  // 0 to 1; more when a file written elsewhere already passed it
};

// How near a file of the engine is to its limit, by its kind (.DBF, .DBT, .NTX); nothing
// for another kind or a file that can't be read.
std::optional<Use> used(const std::string& path);

}  // namespace dbf::limits
