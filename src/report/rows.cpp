/*
 * Pads or cuts each added row to the field count, then hands them out once, in order.
 */
#include "report/rows.h"

namespace report {

MemoryRows& MemoryRows::add(std::vector<xb::Value> row) {
    row.resize(fields_.size());
    rows_.push_back(std::move(row));
    return *this;
}

bool MemoryRows::next(std::vector<xb::Value>& row) {
    if (pos_ >= rows_.size()) return false;
    row = rows_[pos_++];
    return true;
}

}  // namespace report
