#include "data/guards.h"

#include "data/netfunkt.h"

namespace veq {

RecordLock::RecordLock(Kind kind)
    : area_(dbf::workspace().current()), held_(kind == NewRecord ? addrec() : reclock()) {}

RecordLock::~RecordLock() {
    if (held_ && area_.used()) area_.unlock();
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
