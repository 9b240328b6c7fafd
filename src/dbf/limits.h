#pragma once
// What each file kind can hold, and the size most other dBASE programs stop at. A write
// that would pass one is refused before anything is written (the change then leaves the
// files as they were); tools that look after an installation warn when a file comes near.
#include <cstdint>
#include <optional>
#include <string>

namespace dbf::limits {

// A table's record count is 32 bits in its header; the lock byte of the last number it
// could count reserves a shared table's appends, so one number less is left to records.
constexpr std::uint64_t maxRecords = 0xFFFFFFFEull;
// The record length is 16 bits in the header (the deleted flag included).
constexpr std::uint64_t maxRecordBytes = 65535;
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
