#pragma once
// Small tables made by code for the tests.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dbf/table.h"
#include "dbf/workspace.h"
#include "xb/value.h"
#include "support/fieldpass.h"

namespace testsupport {

using Row = std::vector<xb::Value>;                 // values in field order, missing ones blank
using NamedRow = std::map<std::string, xb::Value>;  // values by field name, the others blank

// An index file beside the table (file name) with its key.
struct IndexFile {
    std::string file;
    std::string key;
    bool descending = false;
};

namespace detail {

// A test's records are written as another program would write them: the fields the
// program's gates decide (dbf/fieldguard.h) among them.
inline void put(dbf::WorkArea& a, const Row& row) {
    for (std::size_t i = 0; i < row.size(); ++i)
        a.fieldPut(testsupport::fieldPass(), a.fieldName(static_cast<int>(i + 1)), row[i]);
}
inline void put(dbf::WorkArea& a, const NamedRow& row) {
    for (const auto& [field, value] : row) a.fieldPut(testsupport::fieldPass(), field, value);
}

template <class R>
void make(const std::filesystem::path& file, const dbf::Structure& s, const std::vector<R>& rows,
          const std::vector<IndexFile>& indexes) {
    dbf::Table::create(file.string(), s);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    a.open(file.string(), "MAKE", dbf::OpenMode::Exclusive);
    for (const R& row : rows) {
        a.appendBlank();
        put(a, row);
    }
    for (const IndexFile& ix : indexes)
        a.createIndex((file.parent_path() / ix.file).string(), ix.key, false, ix.descending);
    a.close();
}

}  // namespace detail

// Creates a table, appends the rows and builds the index files in one exclusive open.
// It works in a workspace of its own: the test's work areas and selection stay as they
// are.
inline void makeTable(const std::filesystem::path& file, const dbf::Structure& s, const std::vector<Row>& rows,
                      const std::vector<IndexFile>& indexes = {}) {
    detail::make(file, s, rows, indexes);
}
// The same with the rows' values given by field name (a separate name: a braced row
// would fit both kinds of row).
inline void makeTableByName(const std::filesystem::path& file, const dbf::Structure& s,
                            const std::vector<NamedRow>& rows, const std::vector<IndexFile>& indexes = {}) {
    detail::make(file, s, rows, indexes);
}

}  // namespace testsupport
