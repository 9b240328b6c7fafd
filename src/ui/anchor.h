#pragma once
// What an entry field edits: a variable of the caller, bound by reference, or a field
// of the current record of a work area. The dialog reads the value when it shows the
// field and writes it when the field is left.
#include <memory>
#include <string>
#include <string_view>

#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace ui {

class Anchor {
public:
    virtual ~Anchor() = default;
    virtual xb::Value get() const = 0;
    virtual void set(const xb::Value& v) = 0;
    // The kind of value edited: 'C' text, 'N' number, 'D' date, 'L' logical.
    virtual char type() const = 0;
    // Characters of a text value, or of a number as stored (0: not fixed).
    virtual int width() const { return 0; }
    virtual int decimals() const { return 0; }
    // The bound variable's or field's name, by which tests address the field.
    const std::string& name() const { return name_; }

    // A field of a record: what the dialog puts back when it is cancelled.
    virtual bool isRecordField() const { return false; }
    virtual void snapshot() {}
    virtual void restore() {}

protected:
    explicit Anchor(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

using AnchorPtr = std::shared_ptr<Anchor>;

// Variables by reference. A text keeps its width: the entry is as wide as the text was.
AnchorPtr anchor(std::string& var, std::string_view name = {});
AnchorPtr anchor(double& var, std::string_view name = {}, int decimals = 0);
AnchorPtr anchor(int& var, std::string_view name = {});
AnchorPtr anchor(xb::Date& var, std::string_view name = {});
AnchorPtr anchor(bool& var, std::string_view name = {});
// A value whose type stays what it was when the field was bound.
AnchorPtr anchor(xb::Value& var, std::string_view name = {});
// A field of the record that is current in `area` when the field is read or written.
AnchorPtr fieldAnchor(dbf::WorkArea& area, std::string_view field);

}  // namespace ui

// Binds a variable under its own name: UI_ANCHOR(feld1) is ui::anchor(feld1, "feld1").
#define UI_ANCHOR(var) ::ui::anchor((var), #var)
