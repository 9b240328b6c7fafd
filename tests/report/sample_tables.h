#pragma once
// In-memory rows written as the dBASE work tables a report reads.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dbf/table.h"
#include "report/rows.h"

namespace report {

// Writes in-memory rows as a dBASE table (field types taken from the first row).
inline void writeTable(const std::string& path, RowSource& src, int deleteRow = 0) {
    std::vector<std::vector<xb::Value>> rows;
    std::vector<xb::Value> row;
    while (src.next(row)) rows.push_back(row);
    dbf::Structure s;
    const auto names = src.fieldNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const xb::Value& v = rows.at(0)[i];
        if (v.isNumber()) s.push_back({names[i], 'N', 12, 2});
        else if (v.isLogical()) s.push_back({names[i], 'L', 1, 0});
        else if (v.isDate()) s.push_back({names[i], 'D', 8, 0});
        else s.push_back({names[i], 'C', 80, 0});
    }
    dbf::Table::create(path, s);
    auto t = dbf::Table::tryOpen(path, dbf::OpenMode::Exclusive);
    ASSERT_TRUE(t);
    std::vector<char> buf(static_cast<std::size_t>(t->recordLength()));
    int n = 0;
    for (const auto& r : rows) {
        t->blankRecord(buf.data());
        for (std::size_t i = 0; i < r.size(); ++i) t->putField(buf.data(), static_cast<int>(i), r[i]);
        dbf::Table::setDeleted(buf.data(), ++n == deleteRow);
        t->appendRecord(buf.data(), false);
    }
    t->flush();
}

}  // namespace report
