/*
 * Copies a table record into memory, lets a dialog edit the copy, and writes back the fields that
 * differ from what was loaded. Loading fills the values, each field's decimals and width, and an
 * untouched second copy; setters and writing depend on these, so load comes first.
 */
#include "jobs/jobrecord.h"

#include "dbf/workspace.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

void JobRecord::load(const dbf::WorkArea& area) {
    fields_.clear();
    decimals_.clear();
    widths_.clear();
    const dbf::Structure s = area.structure();
    for (int pos = 1; pos <= area.fieldCount(); ++pos) {
        const std::string name = area.fieldName(pos);
        fields_[name] = area.fieldGet(pos);
        // Field positions count from 1, the structure's entries from 0.
        decimals_[name] = s[static_cast<std::size_t>(pos) - 1].dec;
        widths_[name] = s[static_cast<std::size_t>(pos) - 1].len;
    }
    original_ = fields_;
}

xb::Value& JobRecord::operator[](const std::string& field) {
    auto it = fields_.find(field);
    if (it != fields_.end()) return it->second;
    // An unknown field yields a shared scratch value, emptied at each such call, so whatever is
    // assigned to it is lost.
    static xb::Value absent;
    absent = xb::Value(std::string());
    return absent;
}

std::string JobRecord::text(const std::string& field) const {
    auto it = fields_.find(field);
    return it != fields_.end() && it->second.isText() ? it->second.text() : std::string();
}

double JobRecord::number(const std::string& field) const {
    auto it = fields_.find(field);
    return it != fields_.end() && it->second.isNumber() ? it->second.number() : 0;
}

void JobRecord::set(const std::string& field, const std::string& value) {
    // Cut or padded to the field's width: at width 5, "ABCDEFG" becomes "ABCDE" and "AB" gains
    // three blanks.
    if (has(field)) fields_[field] = xb::Value(xb::padr(xb::left(value, widths_[field]), widths_[field]));
}

void JobRecord::set(const std::string& field, double value) {
    if (!has(field)) return;
    const int dec = decimals_[field];
    fields_[field] = xb::Value(xb::round(value, dec), dec);
}

void JobRecord::write(dbf::WorkArea& area) const {
    for (const auto& [name, value] : fields_) {
        const auto before = original_.find(name);
        // Skipping unchanged fields leaves their current table content alone.
        if (before != original_.end() && before->second == value) continue;
        if (value.isNumber()) {
            const int dec = decimals_.at(name);
            area.fieldPut(name, xb::Value(xb::round(value.number(), dec), dec));
        } else {
            area.fieldPut(name, value);
        }
    }
    area.commit();
}

}  // namespace veq
