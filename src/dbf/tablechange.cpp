#include "dbf/tablechange.h"

#include <exception>

#include "dbf/workspace.h"

namespace dbf {

TableChange::TableChange(WorkArea& area)
    : area_(area), uncaught_(std::uncaught_exceptions()), forget_{area, uncaught_}, scope_(committed(area)) {}

Journal& TableChange::committed(WorkArea& area) {
    area.commit();
    return area.table().journal();
}

TableChange::~TableChange() noexcept(false) {
    if (std::uncaught_exceptions() > uncaught_) return;  // the members roll back
    area_.commit();
}

TableChange::Forget::~Forget() {
    if (std::uncaught_exceptions() > uncaught) area.discardChanges();
}

}  // namespace dbf
