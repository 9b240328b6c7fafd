#include "finance/gehaltenebuchungen.h"

#include "data/erlmarks.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/fieldguard.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "xb/value.h"

// The export run's marks of the bookings (held, then handed over or let go): its pass of
// the guarded field ERL (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::BookingMark::pass() { return FieldWritePass(); }

namespace veq {

namespace {

void setzen(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos, const std::string& mark) {
    const dbf::TableChange change(debit);
    for (std::uint32_t recno : recnos) {
        debit.goTo(recno);
        markBooking(dbf::gate::BookingMark::pass(), debit, mark);
    }
}

}  // namespace

std::vector<std::uint32_t> buchungenHalten(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos,
                                           const std::function<bool(const dbf::WorkArea&)>& take) {
    std::vector<std::uint32_t> held;
    const LockGivesUp leftOut("S");  // a row refused stays out, the run goes on
    for (std::uint32_t recno : recnos) {
        debit.goTo(recno);
        if (debit.eof() || !reclockAlso()) continue;
        // Read again under the lock: another workstation may have changed the row since.
        debit.goTo(recno);
        if (take(debit)) held.push_back(recno);
    }
    setzen(debit, held, "X");
    return held;
}

void buchungenAusbuchen(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos, const std::string& mark) {
    setzen(debit, recnos, mark);
    debit.unlock();
}

BuchungenFreigeben::~BuchungenFreigeben() {
    dbf::WorkArea& debit = dbf::workspace().area(area::DEBIT);
    if (debit.used()) debit.unlock();
}

}  // namespace veq
