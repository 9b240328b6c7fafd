#include "dbf/tablechange.h"

#include <exception>

#include "dbf/table.h"
#include "dbf/workspace.h"

namespace dbf {

TableChange::TableChange(WorkArea& area)
    : area_(area), uncaught_(std::uncaught_exceptions()), forget_{area, uncaught_}, held_(area), scope_(committed(area)) {}

TableChange::HeldLocks::HeldLocks(WorkArea& area) : table(area.table()) { table.holdLocks(); }

TableChange::HeldLocks::~HeldLocks() { table.releaseHeldLocks(); }

Journal& TableChange::committed(WorkArea& area) {
    area.commit();
    return area.table().journal();
}

TableChange::~TableChange() noexcept(false) {
    if (std::uncaught_exceptions() > uncaught_) return;  // the members roll back
    area_.commit();
}

TableChange::Forget::~Forget() {
    if (std::uncaught_exceptions() <= uncaught) return;
    // An exclusive opener's change runs on past a failed scope: this one began at its
    // own start (committed), and ends here whole or not at all.
    if (area.used() && area.table().exclusive()) area.table().journal().takeBack();
    area.discardChanges();
}

}  // namespace dbf
