/*
 * Compares the sizes a change would give a table, its memo file or an index with the format's
 * limits, and measures how full an existing file is. The check functions work from the numbers the
 * caller passes and touch no file, so they can run before anything is written; they return
 * silently or throw an Error naming the file. Only used() looks at the disk, and it answers
 * nothing instead of throwing when the size or header can't be read. One process-wide switch
 * decides whether the 2 GB bound applies to both sides.
 */
#include "dbf/limits.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>

#include "dbf/bytes.h"
#include "dbf/error.h"
#include "os/filetools.h"
#include "xb/text.h"

namespace dbf::limits {

namespace {
std::atomic<bool> beyondOtherReaders{false};

std::optional<std::uint64_t> sizeOf(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::string extension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "/data.old/table" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return xb::upper(path.substr(dot + 1));
}
}  // namespace

void setTablesBeyondOtherReaders(bool on) { beyondOtherReaders = on; }
bool tablesBeyondOtherReaders() { return beyondOtherReaders; }

std::uint64_t tableBytes() {
    // Past the other readers' 2 GB only the record count bounds a table: its offsets
    // are 64 bits here.
    return beyondOtherReaders ? UINT64_MAX : otherReadersBytes;
}

// The count is tested first, which keeps the product below 2^48 for any record length
// checkStructure accepts. With a 97-byte header and 100-byte records, 21,474,835 records make
// 2,147,483,598 bytes and pass; one more makes 2,147,483,698 and throws.
void checkTable(const std::string& path, std::uint64_t headerLen, std::uint64_t recordLen, std::uint64_t records) {
    if (records > maxRecords)
        throw Error(path, "the table would hold more than the 4,294,967,294 records a table can hold");
    // The end-of-file byte follows the last record.
    if (headerLen + records * recordLen + 1 > tableBytes())
        throw Error(path, "the table would grow past the 2 GB other dBASE programs read");
}

void checkStructure(const std::string& path, std::size_t fields, std::uint64_t recordLen) {
    if (fields > maxFields)
        throw Error(path, "the table would have " + std::to_string(fields) + " fields, more than the 1,024 a table can have");
    if (recordLen > maxRecordBytes)
        throw Error(path, "the table's records would be " + std::to_string(recordLen) +
                              " bytes long, longer than the 65,535 bytes a record can be");
}

void checkMemo(const std::string& memo, const std::string& table, std::uint64_t bytes) {
    if (bytes > maxMemoBytes)
        throw Error(memo, "the memo file of " + table + " would grow past the 2 TB its block numbers reach");
}

void checkIndex(const std::string& index, const std::string& table, std::uint64_t bytes) {
    if (bytes <= maxIndexBytes) return;
    if (table.empty()) throw Error(index, "the index would grow past the 4 GB its page offsets reach");
    throw Error(index, "the index of " + table + " would grow past the 4 GB its page offsets reach");
}

std::optional<Use> used(const std::string& path) {
    const std::string kind = extension(path);
    const auto size = sizeOf(path);
    if (!size) return std::nullopt;
    if (kind == "DBT") return Use{Limit::MemoFile, double(*size) / double(maxMemoBytes)};
    if (kind == "NTX") return Use{Limit::IndexFile, double(*size) / double(maxIndexBytes)};
    if (kind != "DBF") return std::nullopt;
    // The record count fills bytes 4 to 7, so a shorter file has none to measure.
    const auto head = os::readFileStart(path, 8);
    if (!head || head->size() < 8) return std::nullopt;
    const Use records{Limit::Records, double(rd32(reinterpret_cast<const unsigned char*>(head->data()) + 4)) /
                                          double(maxRecords)};
    if (beyondOtherReaders) return records;
    const Use bytes{Limit::OtherReaders, double(*size) / double(otherReadersBytes)};
    // The fuller limit is reported, the size on a tie: 1 GiB holding 10,000,000 records gives 0.5
    // against about 0.002, so OtherReaders.
    return bytes.share >= records.share ? bytes : records;
}

}  // namespace dbf::limits
