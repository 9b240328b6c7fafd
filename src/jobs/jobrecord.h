#pragma once
// The job record as the job master dialog edits it: a copy of the locked record's fields
// that the entry fields are bound to, written back in one write when the dialog is
// confirmed. A cancelled dialog leaves the record as it was.
#include <map>
#include <string>

#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace veq {

class JobRecord {
public:
    // Copies every field of the current record of `area`.
    void load(const dbf::WorkArea& area);
    bool has(const std::string& field) const { return fields_.count(field) != 0; }
    // The value of a field (an optional field the table lacks reads as a blank text).
    xb::Value& operator[](const std::string& field);
    std::string text(const std::string& field) const;
    double number(const std::string& field) const;
    // Puts a text (blank-padded to the field's width), or a number rounded to the field's
    // decimals, into the copy; nothing
    // for a field the table lacks.
    void set(const std::string& field, const std::string& value);
    void set(const std::string& field, double value);
    // Writes the fields that differ from the record into the current (locked) record of
    // `area` and commits it.
    void write(dbf::WorkArea& area) const;

private:
    std::map<std::string, xb::Value> fields_;
    std::map<std::string, xb::Value> original_;
    std::map<std::string, int> decimals_;
    std::map<std::string, int> widths_;
};

}  // namespace veq
