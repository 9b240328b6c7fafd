// The ranges a change joins its records into, against a model of the kernel: other
// openers' locks here and there, some taken between the test and the lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#include <random>
#include <set>

#include "dbf/heldranges.h"

namespace {

TEST(HeldRanges, NoRangeMeetsAnotherOpenersLockAndEachEndsAtARecordLocked) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::set<std::uint32_t> others;  // records other openers hold
        std::set<std::uint32_t> noted;   // records the change locked on their own
        std::set<std::uint32_t> taken;   // every record the change's locks hold, as the kernel sees it
        dbf::HeldRanges ranges;
        auto otherLock = [&](std::uint32_t first, std::uint32_t last) -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
            auto it = others.lower_bound(first);
            if (it == others.end() || *it > last) return std::nullopt;
            return std::pair{*it, *it};
        };
        auto take = [&](std::uint32_t first, std::uint32_t last) {
            // Now and then another opener locks a record of the stretch since its test.
            if (rng() % 8 == 0) {
                const std::uint32_t r = first + rng() % (last - first + 1);
                if (!taken.contains(r)) others.insert(r);
            }
            auto it = others.lower_bound(first);
            if (it != others.end() && *it <= last) return false;
            for (std::uint32_t r = first; r <= last; ++r) taken.insert(r);
            return true;
        };
        for (int round = 0; round < 20; ++round) {
            for (int k = 0; k < 30; ++k) {
                const std::uint32_t r = 1 + rng() % 2000;
                if (rng() % 4 == 0) {
                    if (!taken.contains(r)) others.insert(r);
                } else if (!others.contains(r) && !ranges.covers(r) && !noted.contains(r)) {
                    noted.insert(r);
                    taken.insert(r);
                    ranges.note(r);
                }
            }
            ranges.gather(otherLock, take);
            for (std::uint32_t r = 1; r <= 2000; ++r) {
                if (!ranges.covers(r)) continue;
                ASSERT_TRUE(taken.contains(r)) << "record " << r << " counted as held, not locked";
                ASSERT_FALSE(others.contains(r)) << "record " << r << " another opener holds";
                // A range starts and ends at a record locked: the one below or above is not covered,
                // or the record is one the change locked.
                if (!ranges.covers(r - 1) || !ranges.covers(r + 1)) {
                    ASSERT_TRUE(noted.contains(r)) << "a range ending at record " << r << ", never locked";
                }
            }
        }
    }
}

// Beside other openers holding many records, the change's ranges are many: a gather asks
// the kernel only around the records noted since the last one, so that each record costs
// the same however many the change holds.
TEST(HeldRanges, AGatherAsksOnlyAroundTheRecordsNotedSinceTheLast) {
    std::set<std::uint32_t> others;  // every tenth record another opener holds
    for (std::uint32_t r = 10; r <= 100000; r += 10) others.insert(r);
    int asked = 0;
    auto otherLock = [&](std::uint32_t first, std::uint32_t last) -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
        ++asked;
        auto it = others.lower_bound(first);
        if (it == others.end() || *it > last) return std::nullopt;
        return std::pair{*it, *it};
    };
    auto take = [&](std::uint32_t first, std::uint32_t last) {
        auto it = others.lower_bound(first);
        return it == others.end() || *it > last;
    };
    dbf::HeldRanges ranges;
    std::vector<int> askedPerGather;
    for (std::uint32_t r = 1; r < 100000; r += 2) {
        if (others.contains(r)) continue;
        ranges.note(r);
        if (r % 128 == 127) {
            asked = 0;
            ranges.gather(otherLock, take);
            askedPerGather.push_back(asked);
        }
    }
    ASSERT_GT(askedPerGather.size(), 100u);
    EXPECT_TRUE(ranges.covers(1) && ranges.covers(3) && !ranges.covers(10));
    // The 64 records noted between two gathers meet a dozen of the others' locks: as many
    // questions at the last gather as at the first, however many ranges are held by then.
    EXPECT_LE(*std::max_element(askedPerGather.begin(), askedPerGather.end()), 2 * askedPerGather.front() + 4);
}

}  // namespace
