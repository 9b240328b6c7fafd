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

void JobWriteBack::setNumber(const dbf::FieldWritePass&, const std::string& field, xb::Value value) {
    set(field, std::move(value));
    if (std::none_of(numberFields.begin(), numberFields.end(), [&](const std::string& f) { return sameField(f, field); }))
        numberFields.push_back(field);
}

void JobWriteBack::take(const JobWriteBack& other) {
    for (const auto& [field, value] : other.fields) set(field, value);
    for (const std::string& f : other.numberFields)
        if (std::none_of(numberFields.begin(), numberFields.end(), [&](const std::string& n) { return sameField(n, f); }))
            numberFields.push_back(f);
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
        const auto passed = [&field](const std::string& f) { return sameField(f, field); };
        if (std::any_of(numberFields.begin(), numberFields.end(), passed)) job.fieldPut(dbf::FieldWritePass(), field, value);
        else job.fieldPut(field, value);
    }
    return true;
}

}  // namespace veq
