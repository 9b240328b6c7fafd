/*
 * Works through the record numbers twice: one loop locks and filters them, then `write` gets the
 * survivors in a single call, even when none is left.
 */
#include "data/lockedchange.h"

#include "data/netfunkt.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"

namespace veq {

std::vector<std::uint32_t> changeLockedRecords(dbf::WorkArea& a, const std::vector<std::uint32_t>& recnos,
                                               const std::function<bool(const dbf::WorkArea&)>& take,
                                               const std::function<void(const std::vector<std::uint32_t>& held)>& write) {
    // Declared before the TableChange and so destroyed after it: the locks go only once the change
    // has ended, also when `write` throws.
    struct Release {
        dbf::WorkArea& a;
        ~Release() {
            if (a.used()) a.unlock();
        }
    } release{a};
    std::vector<std::uint32_t> held;
    for (std::uint32_t recno : recnos) {
        a.goTo(recno);
        if (a.eof() || !reclockAlso()) continue;
        // Read again under the lock: another workstation may have changed the record since.
        a.goTo(recno);
        if (!take || take(a)) held.push_back(recno);
    }
    {
        const dbf::TableChange change(a);
        write(held);
    }
    return held;
}

}  // namespace veq
