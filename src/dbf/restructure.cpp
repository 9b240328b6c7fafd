#include "dbf/restructure.h"

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/journal.h"
#include "dbf/workspace.h"
#include "os/workfile.h"

namespace dbf {

namespace {

bool hasMemoField(const Structure& list) {
    for (const FieldDef& f : list)
        if (f.type == 'M') return true;
    return false;
}

// Builds the new table and its indexes into work files; answers the records carried.
std::uint32_t buildWork(const std::string& table, const std::string& work, const Structure& list,
                        const std::vector<OrderInfo>& orders, std::vector<std::pair<std::string, std::string>>& renames) {
    Table::create(work, list);
    Workspace ws;
    ws.setHideDeleted(true);  // the records marked deleted stay behind
    WorkArea& w = ws.select(1);
    if (!w.open(work, "", OpenMode::Exclusive)) throw Error(work, "cannot be opened exclusive");
    const std::uint32_t carried = w.appendFrom(table);
    for (const OrderInfo& o : orders) {
        renames.emplace_back(siblingTemp(o.path), o.path);
        w.createIndex(renames.back().first, o.keyExpr, o.unique, o.descending);
    }
    return carried;
}

}  // namespace

bool changeStructure(WorkArea& area, const Structure& list, const std::function<bool(std::uint32_t)>& accept) {
    if (!area.table().exclusive()) throw Error(area.path(), "a structure change needs the table opened exclusive");
    const std::string table = area.path();
    // A structure no table can have is refused naming the table, which stays open.
    Table::validate(table, Table::normalized(list));
    const std::string alias = area.alias();
    const std::string oldMemo = area.table().hasMemo() ? area.table().memoPath() : std::string();
    std::vector<OrderInfo> orders;
    for (int i = 1; i <= area.orderCount(); ++i) orders.push_back(area.orderInfo(i));
    const int order = area.order();
    area.close();  // the copy reads the table from the file

    const std::string work = siblingTemp(table);
    std::vector<std::pair<std::string, std::string>> renames{{work, table}};
    // Without memo fields the old memo file stays where it is, unreferenced.
    if (hasMemoField(list)) renames.emplace_back(memoPathFor(work), oldMemo.empty() ? memoPathFor(table) : oldMemo);
    auto dropWork = [&renames] {
        for (const auto& r : renames) os::removeOwnWork(r.first);
    };
    try {
        if (!accept(buildWork(table, work, list, orders, renames))) {
            dropWork();
            return false;
        }
        if (!area.open(table, alias, OpenMode::Exclusive)) throw Error(table, "cannot be opened exclusive");
        area.table().journal().switchFiles(renames);
        area.close();  // its descriptor still holds the old file
    } catch (...) {
        if (area.used()) area.close();
        dropWork();
        throw;
    }
    if (!area.open(table, alias, OpenMode::Exclusive)) throw Error(table, "cannot be opened exclusive");
    for (const OrderInfo& o : orders) area.addIndex(o.path);
    area.setOrder(order);
    return true;
}

}  // namespace dbf
