#include "print/jobwriteback.h"

#include <algorithm>

#include "data/guards.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq {

namespace {

bool sameField(const std::string& a, const std::string& b) { return xb::upper(a) == xb::upper(b); }

}  // namespace

void JobWriteBack::set(const std::string& field, xb::Value value) {
    const auto same =
        std::find_if(fields.begin(), fields.end(), [&field](const auto& f) { return sameField(f.first, field); });
    if (same != fields.end()) same->second = std::move(value);
    else fields.emplace_back(field, std::move(value));
}

namespace {

// The pass the number field `field` of `w` was set with; none for another field.
const dbf::FieldWritePass* passOf(const JobWriteBack& w, const std::string& field) {
    for (const auto& [f, pass] : w.numberFields)
        if (sameField(f, field)) return &pass;
    return nullptr;
}

}  // namespace

void JobWriteBack::setNumber(const dbf::FieldWritePass& pass, const std::string& field, xb::Value value) {
    set(field, std::move(value));
    if (!passOf(*this, field)) numberFields.emplace_back(field, pass);
}

void JobWriteBack::take(const JobWriteBack& other) {
    for (const auto& [field, value] : other.fields) set(field, value);
    for (const auto& [f, pass] : other.numberFields)
        if (!passOf(*this, f)) numberFields.emplace_back(f, pass);
}

bool JobWriteBack::write() const {
    if (vorgang <= 0 || fields.empty()) return false;
    const KeepSelected keep;
    dbf::WorkArea& job = dbf::workspace().select(area::VORDAT);
    if (!job.used()) return false;
    job.setOrder(1);
    if (!recordOfNumber(job, kJobNumber, vorgang)) return false;
    // The record's write is committed when its lock is given back: one change.
    const RecordLock lock;
    if (!lock.held()) return false;
    for (const auto& [field, value] : fields) {
        if (const dbf::FieldWritePass* pass = passOf(*this, field)) job.fieldPut(*pass, field, value);
        else job.fieldPut(field, value);
    }
    return true;
}

}  // namespace veq
