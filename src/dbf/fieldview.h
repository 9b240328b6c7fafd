#pragma once
// A field of a record as the file stores it, converted only when asked: a scan that
// looks at a few fields of many records pays for no conversion it doesn't use.
#include <string>
#include <string_view>

#include "dbf/storednumber.h"
#include "dbf/table.h"
#include "xb/value.h"

namespace dbf {

class FieldView {
public:
    FieldView(const Table& table, const char* rec, int field) : table_(&table), rec_(rec), field_(field) {}

    char type() const { return table_->fields()[field_].def.type; }
    // The stored bytes (code page 850, blank-padded).
    std::string_view raw() const { return table_->rawField(rec_, field_); }
    bool blank() const { return raw().find_first_not_of(' ') == std::string_view::npos; }
    // A numeric field's number (0 for blanks), read without building a value.
    double number() const { return storedNumber(raw()); }
    // A text field's characters (UTF-8, blank-padded) into `out`, reusing its storage.
    void text(std::string& out) const;
    std::string text() const;
    // The full value, as WorkArea::fieldGet() gives it (memos read from the memo file).
    xb::Value value() const;

private:
    const Table* table_;
    const char* rec_;
    int field_;
};

}  // namespace dbf
