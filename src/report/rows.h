#pragma once
// Where a report's rows come from: a table of the data folder, or rows made in memory
// (tests, and printouts that have their lines at hand). The engine reads each source
// once, from the first row to the last, in the order the rows were written.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xb/value.h"

namespace report {

class RowSource {
public:
    virtual ~RowSource() = default;
    // What errors call the source: the table's file name.
    virtual std::string name() const = 0;
    virtual std::vector<std::string> fieldNames() const = 0;
    // Fills `row` (one value per field) with the next row; false after the last one.
    virtual bool next(std::vector<xb::Value>& row) = 0;
};

// Rows given in memory, one value per field name.
class MemoryRows : public RowSource {
public:
    MemoryRows(std::string name, std::vector<std::string> fields)
        : name_(std::move(name)), fields_(std::move(fields)) {}
    // Appends a row; missing trailing values stay nil.
    MemoryRows& add(std::vector<xb::Value> row);
    std::string name() const override { return name_; }
    std::vector<std::string> fieldNames() const override { return fields_; }
    bool next(std::vector<xb::Value>& row) override;

private:
    std::string name_;
    std::vector<std::string> fields_;
    std::vector<std::vector<xb::Value>> rows_;
    std::size_t pos_ = 0;
};

// A dBASE table of the data folder, read shared and without its deleted records.
// `folder` is a native folder; the file is found whatever the case of its name.
// Throws report::Error when the table is missing, and dbf::Error when it is damaged.
std::unique_ptr<RowSource> openTable(const std::string& folder, const std::string& table);

// A report's sources; header and letterhead may be absent. A section over the lines
// or the header table may go without its own source: it reads that table's rows.
struct DataSet {
    std::unique_ptr<RowSource> header, lines, letterhead;
    std::vector<std::unique_ptr<RowSource>> sections;  // in the order of the form's sections
};

}  // namespace report
