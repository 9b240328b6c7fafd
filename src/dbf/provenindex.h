#pragma once
// An index that the engine proves to name each record of its table once, under its key,
// as both files are now (matchedindexes.h, knownToMatch: the note of a walk or a whole
// write, the index and the table unchanged since): a key it does not hold, no record of
// the table holds, and a reader may take a missing key from it without reading the
// table. A key it holds is the reader's to confirm by its record (a deleted record keeps
// its entry). An index restored from another day, one written past (a table written by a
// program that opened it without the index), one that files a record under another key:
// none is proven, and the reader reads the table.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dbf/ntx.h"

namespace dbf {

class Table;

class ProvenIndex {
public:
    // The index file at `path` of the table open in `table`, where it is proven as it
    // is now and keys every record (no condition) in ascending order; nullptr where
    // nothing proves it (no note, either file written since, an index that can't be
    // opened).
    static std::unique_ptr<ProvenIndex> of(const Table& table, const std::string& path);

    const NtxHeader& header() const { return index_->header(); }
    const FileHandle& file() const { return index_->file(); }
    // Stands on the first entry whose key is not below `key` (a shorter key compared as
    // a prefix); false where there is none.
    bool from(std::string_view key);
    bool next() { return index_->next(); }
    const std::string& key() const { return index_->key(); }
    std::uint32_t recno() const { return index_->recno(); }

private:
    explicit ProvenIndex(std::unique_ptr<NtxIndex> index) : index_(std::move(index)) {}
    std::unique_ptr<NtxIndex> index_;
};

}  // namespace dbf
