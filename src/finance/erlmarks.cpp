/*
 * Locks rows one by one, lets the caller's predicate judge each under its lock, then writes one
 * mark into ERL of the accepted rows and returns their record numbers.
 */
#include "finance/erlmarks.h"

#include "data/netfunkt.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"

namespace veq {

std::vector<std::uint32_t> markRows(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos,
                                    const std::string& mark, const std::function<bool(const dbf::WorkArea&)>& take) {
    struct Release {
        dbf::WorkArea& a;
        ~Release() {
            // Runs on every way out, exceptions included; an area closed meanwhile is left alone.
            if (a.used()) a.unlock();
        }
    } release{debit};
    std::vector<std::uint32_t> held;
    for (std::uint32_t recno : recnos) {
        debit.goTo(recno);
        if (debit.eof() || !reclockAlso()) continue;
        // Read again under the lock: another workstation may have settled the row since.
        debit.goTo(recno);
        if (take(debit)) held.push_back(recno);
    }
    const xb::Value value(mark);
    {
        // The inner block ends the change before `release` drops the locks.
        const dbf::TableChange change(debit);
        for (std::uint32_t recno : held) {
            debit.goTo(recno);
            debit.fieldPut("ERL", value);
        }
    }
    return held;
}

}  // namespace veq
