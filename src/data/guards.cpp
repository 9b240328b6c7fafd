#include "data/guards.h"

#include <exception>

#include "data/netfunkt.h"

namespace veq {

RecordLock::RecordLock(Kind kind)
    : area_(dbf::workspace().current()),
      uncaught_(std::uncaught_exceptions()),
      held_(kind == NewRecord ? addrec() : reclock()) {}

RecordLock::~RecordLock() noexcept(false) {
    if (!held_ || !area_.used()) return;
    try {
        area_.unlock();
    } catch (...) {
        area_.discardChanges();
        area_.table().unlockAll();
        if (std::uncaught_exceptions() == uncaught_) throw;
    }
}

OpenedTables::~OpenedTables() {
    dbf::Workspace& ws = dbf::workspace();
    for (auto it = areas_.rbegin(); it != areas_.rend(); ++it)
        if (ws.used(*it)) ws.area(*it).close();
}

dbf::WorkArea& OpenedTables::add(int area) {
    dbf::WorkArea& a = dbf::workspace().select(area);
    areas_.push_back(a.number());
    return a;
}

}  // namespace veq
