#include "data/erlmarks.h"

#include "data/lockedchange.h"
#include "dbf/workspace.h"

namespace veq {

std::vector<std::uint32_t> markRows(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos,
                                    const std::string& mark, const std::function<bool(const dbf::WorkArea&)>& take) {
    const xb::Value value(mark);
    return changeLockedRecords(debit, recnos, take, [&](const std::vector<std::uint32_t>& held) {
        for (std::uint32_t recno : held) {
            debit.goTo(recno);
            debit.fieldPut("ERL", value);
        }
    });
}

}  // namespace veq
