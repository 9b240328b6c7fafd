// The dBASE-backed row source.
#include <algorithm>
#include <filesystem>

#include "dbf/table.h"
#include "report/error.h"
#include "report/rows.h"
#include "xb/text.h"

namespace report {

namespace {

// Walks one table forward in record order. It can't be rewound, so a second pass needs a new
// source from openTable(). One buffer, as long as a record, is reused for every read.
class TableRows : public RowSource {
public:
    // The buffer is sized through table_, since t is already moved from; this works only while
    // table_ is declared before buf_.
    explicit TableRows(std::unique_ptr<dbf::Table> t)
        : table_(std::move(t)), buf_(static_cast<std::size_t>(table_->recordLength())) {}
    std::string name() const override {
        return std::filesystem::path(table_->path()).filename().string();
    }
    std::vector<std::string> fieldNames() const override {
        std::vector<std::string> names;
        for (const dbf::Field& f : table_->fields()) names.push_back(f.def.name);
        return names;
    }
    bool next(std::vector<xb::Value>& row) override {
        // recno_ is raised before each read, so the first record asked for is number 1. Deleted
        // records are passed over.
        while (table_->readRecord(++recno_, buf_.data())) {
            if (dbf::Table::isDeleted(buf_.data())) continue;
            row.resize(static_cast<std::size_t>(table_->fieldCount()));
            for (int i = 0; i < table_->fieldCount(); ++i) table_->getField(buf_.data(), i, row[i]);
            return true;
        }
        return false;
    }

private:
    std::unique_ptr<dbf::Table> table_;
    std::vector<char> buf_;
    std::uint32_t recno_ = 0;
};

}  // namespace

std::unique_ptr<RowSource> openTable(const std::string& folder, const std::string& table) {
    namespace fs = std::filesystem;
    // "kunden" becomes "KUNDEN.DBF", while a name with a dot keeps its own ending.
    std::string wanted = xb::upper(xb::alltrim(table));
    if (!xb::contains(wanted, ".")) wanted += ".DBF";
    std::error_code ec;
    std::string found;
    // File names are compared in upper case, so the case on disk doesn't matter. A folder that
    // can't be opened yields no entries and ends in the error below.
    for (const fs::directory_entry& e : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
        if (xb::upper(e.path().filename().string()) == wanted) {
            found = e.path().string();
            break;
        }
    }
    if (found.empty())
        throw Error("Tabelle " + wanted + " nicht gefunden im Datenordner " + folder);
    std::unique_ptr<dbf::Table> t = dbf::Table::tryOpen(found, dbf::OpenMode::ReadOnly);
    if (!t) throw Error("Tabelle " + found + " ist von einem anderen Arbeitsplatz gesperrt");
    return std::make_unique<TableRows>(std::move(t));
}

}  // namespace report
