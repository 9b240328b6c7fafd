// The locks of a large change of a shared table beside other workstations' record locks:
// the change joins the records it holds into ranges (where the table lock is refused),
// and other workstations, each a process of its own, see their locks kept and every
// record the change held free after its commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/workstation.h"
#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "support/tables.h"
#include "support/tempdir.h"

namespace veq {
namespace {

using test::OtherWorkstation;

// Whether another workstation finds each of `records` free (`free`) or each locked.
bool seenElsewhere(const std::string& path, const std::vector<std::uint32_t>& records, bool free) {
    OtherWorkstation probe([&] {
        auto t = dbf::Table::tryOpen(path, dbf::OpenMode::Shared);
        if (!t) return false;
        for (const std::uint32_t r : records) {
            const bool taken = t->lockRecord(r);
            if (taken) t->unlockRecord(r);
            if (taken != free) return false;
        }
        return true;
    });
    return probe.held();
}

std::vector<std::uint32_t> every(std::uint32_t first, std::uint32_t last, std::uint32_t step) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t r = first; r <= last; r += step) out.push_back(r);
    return out;
}

// Records 1, 3, ..., 7999 of 8,100 locked by one change (4,000 runs: ranges taken three times);
// one workstation holds record 3000 throughout, another takes 5000 half way (beyond the
// ranges taken so far) and 4 (within them, refused).
TEST(ChangeLocks, RangesOverAChangesRecordsKeepOtherWorkstationsLocksAndEndWithTheChange) {
    testsupport::TempDir dir;
    const std::string path = dir.file("ARTIKEL.DBF");
    testsupport::makeTable(path, {{"NR", 'N', 6, 0}}, std::vector<testsupport::Row>(8100, {xb::Value(0)}));
    OtherWorkstation before(OtherWorkstation::locksRecord(path, 3000));
    ASSERT_TRUE(before.held());
    dbf::Workspace ws;
    dbf::WorkArea& batch = ws.area(1);
    ASSERT_TRUE(batch.open(path, "A1", dbf::OpenMode::Shared));
    batch.goTo(7998);
    ASSERT_TRUE(batch.lockRecord());  // held before the change and after it
    const std::vector<std::uint32_t> written = every(1, 7999, 2);
    {
        dbf::TableChange change(batch);
        for (const std::uint32_t r : every(1, 2999, 2)) {
            batch.goTo(r);
            ASSERT_TRUE(batch.lockAlso()) << r;
            batch.fieldPut("NR", xb::Value(int(r)));
            batch.table().unlockRecord(r);
        }
        EXPECT_FALSE(seenElsewhere(path, {4}, true)) << "a record within the ranges taken so far";
        OtherWorkstation halfWay(OtherWorkstation::locksRecord(path, 5000));
        ASSERT_TRUE(halfWay.held()) << "a record beyond the ranges taken so far";
        for (const std::uint32_t r : every(3001, 7999, 2)) {
            batch.goTo(r);
            ASSERT_TRUE(batch.lockAlso()) << r;
            batch.fieldPut("NR", xb::Value(int(r)));
            batch.table().unlockRecord(r);
        }
        for (const std::uint32_t other : {3000u, 5000u}) {
            batch.goTo(other);
            EXPECT_FALSE(batch.lockAlso()) << "record " << other << ", held by another workstation";
        }
        EXPECT_TRUE(seenElsewhere(path, written, false)) << "every record written, until the commit";
        EXPECT_TRUE(seenElsewhere(path, {2, 2998, 3002, 4998, 5002}, false)) << "records between, in ranges";
        // (A record outside the ranges is taken with a stretch of up to 64 after it.)
        EXPECT_TRUE(seenElsewhere(path, {8100}, true)) << "a record past the stretch after every one locked";
    }
    EXPECT_TRUE(seenElsewhere(path, written, true)) << "every record written, after the commit";
    std::vector<std::uint32_t> between = every(2, 7996, 2);
    std::erase(between, 3000u);
    EXPECT_TRUE(seenElsewhere(path, between, true)) << "every record between";
    EXPECT_TRUE(seenElsewhere(path, {7998}, false)) << "the record held before the change";
    EXPECT_TRUE(seenElsewhere(path, {3000}, false)) << "the other workstation's record, still its own";
    before.release();
    EXPECT_TRUE(seenElsewhere(path, {3000}, true));
    batch.goTo(3001);
    EXPECT_DOUBLE_EQ(batch.fieldGet("NR").number(), 3001);
}

}  // namespace
}  // namespace veq
