/*
 * Keeps a record's fields twice, as the edited copy and as loaded, and finds changes by comparing
 * the two. Setters and the reference from operator[] alter only the copy; writeFields stores the
 * differences and then makes the copy the new baseline. load comes first, because set accepts only
 * names already in the copy.
 */
#include "common/recordbuffer.h"

#include "dbf/workspace.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

void RecordBuffer::load(const dbf::WorkArea& area) {
    fields_.clear();
    decimals_.clear();
    widths_.clear();
    const dbf::Structure s = area.structure();
    for (int pos = 1; pos <= area.fieldCount(); ++pos) {
        const std::string name = area.fieldName(pos);
        fields_[name] = area.fieldGet(pos);
        // Field positions count from 1 but the structure from 0, so field 1 takes its decimals and
        // width from s[0].
        decimals_[name] = s[static_cast<std::size_t>(pos) - 1].dec;
        widths_[name] = s[static_cast<std::size_t>(pos) - 1].len;
    }
    original_ = fields_;
}

xb::Value& RecordBuffer::operator[](const std::string& field) {
    auto it = fields_.find(field);
    if (it != fields_.end()) return it->second;
    // One static value serves every absent field and is blanked on each such call, so text
    // assigned to it is gone at the next lookup and never reaches a table.
    static xb::Value absent;
    absent = xb::Value(std::string());
    return absent;
}

std::string RecordBuffer::text(const std::string& field) const {
    auto it = fields_.find(field);
    // A field of another type reads as empty, just like an absent one; number and date follow the
    // same rule with 0 and a default date.
    return it != fields_.end() && it->second.isText() ? it->second.text() : std::string();
}

double RecordBuffer::number(const std::string& field) const {
    auto it = fields_.find(field);
    return it != fields_.end() && it->second.isNumber() ? it->second.number() : 0;
}

xb::Date RecordBuffer::date(const std::string& field) const {
    auto it = fields_.find(field);
    return it != fields_.end() && it->second.isDate() ? it->second.date() : xb::Date();
}

void RecordBuffer::set(const std::string& field, const std::string& value) {
    // The text is cut, then padded, to exactly the field width: at width 5, "ABCDEFG" becomes
    // "ABCDE" and "AB" gains three blanks.
    if (has(field)) fields_[field] = xb::Value(xb::padr(xb::left(value, widths_[field]), widths_[field]));
}

void RecordBuffer::set(const std::string& field, double value) {
    if (!has(field)) return;
    const int dec = decimals_[field];
    fields_[field] = xb::Value(xb::Number{xb::round(value, dec), dec, widths_[field]});
}

void RecordBuffer::set(const std::string& field, xb::Date value) {
    if (has(field)) fields_[field] = xb::Value(value);
}

bool RecordBuffer::changed(const std::string& field) const {
    const auto now = fields_.find(field);
    const auto before = original_.find(field);
    if (now == fields_.end() || before == original_.end()) return false;
    return !(now->second == before->second);
}

xb::Value RecordBuffer::original(const std::string& field) const {
    auto it = original_.find(field);
    return it != original_.end() ? it->second : xb::Value(std::string());
}

void RecordBuffer::restore(const std::string& field) {
    if (const auto before = original_.find(field); before != original_.end()) fields_[field] = before->second;
}

void RecordBuffer::write(dbf::WorkArea& area) { writeFields(area, nullptr); }

void RecordBuffer::write(dbf::WorkArea& area, const dbf::FieldWritePass& pass) { writeFields(area, &pass); }

void RecordBuffer::writeFields(dbf::WorkArea& area, const dbf::FieldWritePass* pass) {
    for (const auto& [name, value] : fields_) {
        const auto before = original_.find(name);
        if (before != original_.end() && before->second == value) continue;
        // Numbers assigned through operator[] or fields() bypass the rounding in set, so they are
        // rounded here. The name must have been loaded, since decimals_.at throws for an unknown
        // one.
        const xb::Value stored =
            value.isNumber() ? xb::Value(xb::round(value.number(), decimals_.at(name)), decimals_.at(name)) : value;
        if (pass) area.fieldPut(*pass, name, stored);
        else area.fieldPut(name, stored);
    }
    area.commit();
    // With the baseline moved up, a second write without further edits puts no field.
    original_ = fields_;
}

}  // namespace veq
