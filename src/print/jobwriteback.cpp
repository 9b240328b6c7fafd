#include "print/jobwriteback.h"

#include <algorithm>

#include "data/guards.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq {

void JobWriteBack::set(const std::string& field, xb::Value value) {
    const auto same = std::find_if(fields.begin(), fields.end(),
                                   [&field](const auto& f) { return xb::upper(f.first) == xb::upper(field); });
    if (same != fields.end()) same->second = std::move(value);
    else fields.emplace_back(field, std::move(value));
}

void JobWriteBack::take(const JobWriteBack& other) {
    for (const auto& [field, value] : other.fields) set(field, value);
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
    for (const auto& [field, value] : fields) job.fieldPut(field, value);
    return true;
}

}  // namespace veq
