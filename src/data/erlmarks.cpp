#include "data/erlmarks.h"

#include "data/lockedchange.h"
#include "dbf/fieldguard.h"
#include "dbf/workspace.h"

// The one writer of a booking's mark: its pass of the guarded field ERL (its key:
// dbf/fieldguard.h), made here alone.
auto dbf::gate::BookingMark::pass() { return FieldWritePass(); }

namespace veq {

void markBooking(dbf::WorkArea& debit, const std::string& mark) {
    debit.fieldPut(dbf::gate::BookingMark::pass(), "ERL", xb::Value(mark));
}

std::vector<std::uint32_t> markRows(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos,
                                    const std::string& mark, const std::function<bool(const dbf::WorkArea&)>& take) {
    return changeLockedRecords(debit, recnos, take, [&](const std::vector<std::uint32_t>& held) {
        for (std::uint32_t recno : held) {
            debit.goTo(recno);
            markBooking(debit, mark);
        }
    });
}

}  // namespace veq
