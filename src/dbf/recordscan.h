#pragma once
// A pass over a table's records in their order, each read where it lies: in place in the
// table's mapped window where it can be (Table::recordsInPlace), else copied from the file
// or the read-ahead block (a network drive, appends held back, records a running change of
// this process holds, the file's last bytes). For a scan that looks at a few fields of
// every record: no work area moves, nothing is converted, no filter or deleted mark is
// looked at (the caller reads the mark, Table::isDeleted, where it matters).
//
// The pass covers the records the table counts when it begins (after Table::refresh,
// another workstation's appends too); the table must stay open and unchanged by this process
// while it runs. It reads the file as it is when it begins, never records read ahead
// before: another workstation's write made before then shows, in place or copied.
#include <cstdint>
#include <vector>

#include "dbf/table.h"

namespace dbf {

class RecordScan {
public:
    explicit RecordScan(Table& table)
        : table_(table), records_(table.recCount()), copy_(static_cast<std::size_t>(table.recordLength())) {
        table_.forgetReadAhead();
    }
    RecordScan(const RecordScan&) = delete;
    RecordScan& operator=(const RecordScan&) = delete;

    // The next record as the file stores it (the first at the first call), valid until the
    // next call; nullptr after the last.
    const char* next() {
        if (recno_ >= records_) return nullptr;
        ++recno_;
        if (following_ > 0) {
            rec_ += table_.recordLength();
            --following_;
            table_.fetchAhead(rec_);
            return rec_;
        }
        rec_ = table_.recordsInPlace(recno_, following_);
        if (rec_) return rec_;
        if (!table_.readRecord(recno_, copy_.data(), Table::Read::Sequential)) {
            records_ = recno_ - 1;  // the table counts fewer now (an append of this process rolled back)
            return nullptr;
        }
        return rec_ = copy_.data();
    }
    // The number of the record next() answered last.
    std::uint32_t recno() const { return recno_; }

private:
    Table& table_;
    std::uint32_t records_;
    std::vector<char> copy_;
    std::uint32_t recno_ = 0;
    std::uint32_t following_ = 0;
    const char* rec_ = nullptr;
};

}  // namespace dbf
