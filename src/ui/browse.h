#pragma once
// What a browse shows: a source of rows that it moves through with the seven
// navigation operations, and the columns it reads from the current row.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "xb/value.h"

namespace ui {

struct Column {
    std::string header;
    int width = 0;                          // characters; 0: the width of the value
    std::function<xb::Value()> value;       // the value in the current row
    std::string picture;
    std::function<std::optional<int>()> colour;  // text colour of the cell in the current row
    // In-place editing: writes a new value into the current row (none: not editable).
    std::function<void(const xb::Value&)> put;

    // The cell of the current row as shown: the value under the picture, as wide as the
    // column; a number or date too wide for it is never cut, it shows whole.
    std::string text() const;
    // The value under the picture, neither padded nor cut: for a screen that measures
    // its columns and elides a long text itself.
    std::string whole() const;
    // The characters the column needs to show `sample`, one of its values, and every
    // value like it: a number or a date its picture's template, else its own format,
    // at the least the column's width; a text the column's width (its own length for
    // a column of width 0).
    int charsFor(const xb::Value& sample) const;
};

class BrowseSource {
public:
    virtual ~BrowseSource() = default;

    // The navigation operations. skip moves by n rows (back when negative) and answers
    // the rows actually moved; it stops at the first and the last row.
    virtual long skip(long n) = 0;
    virtual void goTop() = 0;
    virtual void goBottom() = 0;
    virtual long phyPos() const = 0;   // record number or array position of the current row
    virtual long pos() = 0;            // position of the current row in the order
    virtual long lastPos() = 0;        // rows in the order (may cost a count)
    virtual long firstPos() const { return 1; }
    // No current row: the source is empty.
    virtual bool atEnd() const = 0;

    std::vector<Column> columns;
    // Background of odd and even rows (counted from the first visible row).
    std::optional<int> oddColour, evenColour;

    void setRowColours(int odd, int even) { oddColour = odd; evenColour = even; }
    // The cells of up to `count` rows from the current one (as `Column::text`, or with
    // `whole` as `Column::whole`); the current row stays.
    std::vector<std::vector<std::string>> rows(int count, bool whole = false);
    // The cells of the current row.
    std::vector<std::string> row(bool whole = false) const;
};

// Rows of an array: each element is an array of cell values.
class ArraySource : public BrowseSource {
public:
    explicit ArraySource(std::vector<xb::Array> rows) : rows_(std::move(rows)) {}

    long skip(long n) override;
    void goTop() override { cur_ = 0; }
    void goBottom() override { cur_ = rows_.empty() ? 0 : rows_.size() - 1; }
    long phyPos() const override { return static_cast<long>(cur_) + 1; }
    long pos() override { return static_cast<long>(cur_) + 1; }
    long lastPos() override { return static_cast<long>(rows_.size()); }
    bool atEnd() const override { return rows_.empty(); }

    // A column showing element `k` (1-based) of each row.
    Column& addColumn(std::string header, int k, int width = 0, std::string picture = {});
    // The current row's element `k` (1-based).
    const xb::Value& cell(int k) const;
    std::vector<xb::Array>& data() { return rows_; }
    void setCurrent(std::size_t index) { cur_ = index; }

private:
    std::vector<xb::Array> rows_;
    std::size_t cur_ = 0;
};

}  // namespace ui
