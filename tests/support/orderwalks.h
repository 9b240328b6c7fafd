#pragma once
// A table of the catalogue opened as a menu opens it, shared with every index file its
// openers pass, and each of its orders walked from the top: what a user meets after
// whatever left the files as they are (a process killed on the way).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "tables/catalogue.h"

namespace testsupport {

struct OrderWalks {
    bool opened = false;
    // The records each walk met, sorted: the natural order's, then each index's.
    std::vector<std::uint32_t> natural;
    std::vector<std::vector<std::uint32_t>> orders;
    std::vector<std::string> faults;  // what the engine said of a walk it broke off
    std::size_t indexes = 0;          // the index files passed
};

// The table `name` of the folder variable `folderVar` in work area `area`, closed again.
inline OrderWalks walkedOrders(const std::string& name, const std::string& folderVar, int area = 0) {
    OrderWalks out;
    const veq::TableDef* def = veq::findTable(name, folderVar);
    const std::vector<std::string> indexes = def ? veq::openIndexFiles(*def, name) : std::vector<std::string>{};
    out.indexes = indexes.size();
    dbf::WorkArea& a = dbf::workspace().select(area);
    a.close();
    out.opened = veq::netopenMitGrund(name, "", static_cast<int>(indexes.size()), 0, veq::folderOf(folderVar),
                                      indexes) == veq::Oeffnung::Offen;
    if (!out.opened) return out;
    const auto walk = [&](int order) {
        std::vector<std::uint32_t> met;
        try {
            a.setOrder(order);
            for (a.goTop(); !a.eof(); a.skip(1)) met.push_back(static_cast<std::uint32_t>(a.recno()));
        } catch (const dbf::Error& e) {
            out.faults.push_back("order " + std::to_string(order) + ": " + e.what());
        }
        std::sort(met.begin(), met.end());
        return met;
    };
    out.natural = walk(0);
    for (int order = 1; order <= a.orderCount(); ++order) out.orders.push_back(walk(order));
    a.close();
    return out;
}

// Opened, with every index as an order, each walking the records of the natural order.
inline ::testing::AssertionResult walksWhole(const OrderWalks& w) {
    if (!w.opened) return ::testing::AssertionFailure() << "not opened";
    if (!w.faults.empty()) return ::testing::AssertionFailure() << w.faults.front();
    if (w.orders.size() != w.indexes)
        return ::testing::AssertionFailure() << w.orders.size() << " orders of " << w.indexes << " index files";
    for (std::size_t i = 0; i < w.orders.size(); ++i)
        if (w.orders[i] != w.natural)
            return ::testing::AssertionFailure() << "order " << i + 1 << " walks " << w.orders[i].size() << " of "
                                                 << w.natural.size() << " records";
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
