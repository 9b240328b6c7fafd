#pragma once
// A record as a dialog edits it: a copy of the record's fields that the entry fields are
// bound to, written back in one write when the dialog is confirmed. A cancelled dialog
// leaves the record as it was.
#include <map>
#include <string>

#include "xb/date.h"
#include "xb/value.h"

namespace dbf {
class FieldWritePass;
class WorkArea;
}

namespace veq {

class RecordBuffer {
public:
    // Copies every field of the current record of `area` (blank values at its end: the
    // buffer of a record not yet appended).
    void load(const dbf::WorkArea& area);
    bool has(const std::string& field) const { return fields_.count(field) != 0; }
    // The value of a field (an optional field the table lacks reads as a blank text).
    xb::Value& operator[](const std::string& field);
    std::string text(const std::string& field) const;
    double number(const std::string& field) const;
    xb::Date date(const std::string& field) const;
    // Puts a text (blank-padded to the field's width), or a number rounded to the field's
    // decimals, into the copy; nothing for a field the table lacks.
    void set(const std::string& field, const std::string& value);
    void set(const std::string& field, double value);
    void set(const std::string& field, xb::Date value);
    // Whether a field differs from the record as it was loaded.
    bool changed(const std::string& field) const;
    // The value of a field as it was loaded.
    xb::Value original(const std::string& field) const;
    // Takes a field back to its value as loaded: write() leaves it.
    void restore(const std::string& field);
    // Writes the fields that differ from the record as loaded into the current (locked)
    // record of `area` and commits it; the buffer then counts as loaded from it.
    // A field a gate decides (dbf/fieldguard.h) is written only by the write with the
    // gate's pass.
    void write(dbf::WorkArea& area);
    void write(dbf::WorkArea& area, const dbf::FieldWritePass& pass);
    // The fields by name, as lookups that write a field of the caller's record take them.
    std::map<std::string, xb::Value>& fields() { return fields_; }

private:
    void writeFields(dbf::WorkArea& area, const dbf::FieldWritePass* pass);

    std::map<std::string, xb::Value> fields_;
    std::map<std::string, xb::Value> original_;
    std::map<std::string, int> decimals_;
    std::map<std::string, int> widths_;
};

}  // namespace veq
