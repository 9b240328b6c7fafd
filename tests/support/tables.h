#pragma once
// Small tables made by code for the tests.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dbf/table.h"
#include "dbf/workspace.h"
#include "xb/value.h"

namespace testsupport {

using Row = std::vector<xb::Value>;

// Creates a table, appends the rows (values in field order, missing ones blank) and
// builds the index files (file name beside the table, key) in one exclusive open. It
// works in a workspace of its own: the test's work areas and selection stay as they are.
inline void makeTable(const std::filesystem::path& file, const dbf::Structure& s, const std::vector<Row>& rows,
                      const std::vector<std::pair<std::string, std::string>>& indexes = {}) {
    dbf::Table::create(file.string(), s);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    a.open(file.string(), "MAKE", dbf::OpenMode::Exclusive);
    for (const Row& row : rows) {
        a.appendBlank();
        for (std::size_t i = 0; i < row.size(); ++i) a.fieldPut(static_cast<int>(i + 1), row[i]);
    }
    for (const auto& [ntx, key] : indexes) a.createIndex((file.parent_path() / ntx).string(), key);
    a.close();
}

}  // namespace testsupport
