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
            ranges.gather(otherLock, take, [](std::uint32_t, std::uint32_t) {});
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
            ranges.gather(otherLock, take, [](std::uint32_t, std::uint32_t) {});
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

namespace {

// A change locking records one after another among other openers' locks, against a model
// of the kernel: what the change's locks hold, what the others hold, how often a lock was
// asked for. The kernel names any other lock a stretch meets, not the lowest.
struct Walk {
    std::mt19937 rng;
    std::uint32_t lastRecord;
    std::vector<char> others, held, locked;  // by record: other openers hold it, the change's locks hold it, the change locked it
    std::uint32_t lowestLock = UINT32_MAX, highestLock = 0;
    std::uint32_t lastLock = 0;  // the record the change locked last; 0 after a refusal
    int takes = 0;
    int runsApart = 0;
    dbf::HeldRanges ranges;

    Walk(unsigned seed, std::uint32_t records)
        : rng(seed), lastRecord(records), others(records + 1), held(records + 1), locked(records + 1) {}

    std::optional<std::pair<std::uint32_t, std::uint32_t>> otherLock(std::uint32_t first, std::uint32_t last) {
        std::vector<std::uint32_t> met;
        for (std::uint32_t r = first; r <= last; ++r)
            if (others[r]) met.push_back(r);
        if (met.empty()) return std::nullopt;
        const std::uint32_t r = met[rng() % met.size()];
        return std::pair{r, r};
    }
    bool take(std::uint32_t first, std::uint32_t last) {
        ++takes;
        for (std::uint32_t r = first; r <= last; ++r)
            if (others[r]) return false;
        std::fill(held.begin() + first, held.begin() + last + 1, 1);
        return true;
    }
    void giveBack(std::uint32_t first, std::uint32_t last) { std::fill(held.begin() + first, held.begin() + last + 1, 0); }
    // As the table locks a record of a change that holds ranges; false where refused.
    bool lock(std::uint32_t recno) {
        auto giveBackFn = [this](std::uint32_t f, std::uint32_t l) { giveBack(f, l); };
        auto otherLockFn = [this](std::uint32_t f, std::uint32_t l) { return otherLock(f, l); };
        auto takeFn = [this](std::uint32_t f, std::uint32_t l) { return take(f, l); };
        const std::size_t before = ranges.size();
        if (ranges.covers(recno)) {
            ranges.lockedInRange(recno, giveBackFn);
        } else if (!ranges.lockAhead(recno, lastRecord, otherLockFn, takeFn, giveBackFn)) {
            if (others[recno]) {
                lastLock = 0;
                return false;
            }
            held[recno] = 1;  // alone, as the table does where the stretch is refused
            ranges.note(recno);
            ++runsApart;
        }
        // As the table does, the ranges are joined anew at every 64 runs held apart.
        if (ranges.size() > before) ++runsApart;
        if (runsApart >= 64) {
            runsApart = 0;
            ranges.gather(otherLockFn, takeFn, giveBackFn);
        }
        locked[recno] = 1;
        lowestLock = std::min(lowestLock, recno);
        highestLock = std::max(highestLock, recno);
        lastLock = recno;
        return true;
    }
    // A record the change holds for nothing it locked lies between two records it locked,
    // or in the stretch after the one it locked last; a range covers only records held
    // (looked at where `ranges` is asked).
    ::testing::AssertionResult heldForAReason(bool ranges = true) const {
        for (std::uint32_t r = 1; r <= lastRecord; ++r) {
            if (ranges && this->ranges.covers(r) && !held[r])
                return ::testing::AssertionFailure() << "record " << r << " counted as held, not locked";
            if (!held[r] || locked[r]) continue;
            if (others[r]) return ::testing::AssertionFailure() << "record " << r << " another opener holds";
            const bool between = lowestLock < r && r < highestLock;
            const bool ahead = lastLock != 0 && r > lastLock && r < lastLock + dbf::HeldRanges::kStretch;
            if (!between && !ahead)
                return ::testing::AssertionFailure()
                       << "record " << r << " held past the last lock " << lastLock << " for nothing the change locked";
        }
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

// However a change walks, a stretch it locked ahead is held past its last lock only until
// it locks a record beyond the stretch or is refused one; the ranges between records it
// locked may stay. Walks forward by small steps and jumps, backward, and at random, among
// other openers' locks, some taken while the change walks.
TEST(HeldRanges, AStretchAheadIsGivenBackOnceTheChangeMovesOnOrIsRefused) {
    struct Case {
        const char* name;
        std::int64_t step;  // the usual step
        int jumpEvery;      // a jump far ahead or back every this many records (0: none)
        bool random;        // every record anywhere
    };
    const Case cases[] = {
        {"forward, every other record", 2, 0, false},
        {"forward by small steps and jumps", 3, 40, false},
        {"backward", -2, 0, false},
        {"at random", 0, 0, true},
    };
    constexpr std::uint32_t kRecords = 3000;
    for (const Case& c : cases) {
        int refused = 0;
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            Walk w(seed, kRecords);
            for (int k = 0; k < 40; ++k) w.others[1 + w.rng() % kRecords] = 1;
            std::int64_t r = c.step < 0 ? kRecords - 1 : 1;
            for (int n = 1; n <= 700; ++n) {
                if (c.random || (c.jumpEvery && n % c.jumpEvery == 0)) r = 1 + w.rng() % kRecords;
                else r += c.step;
                if (r < 1 || r > kRecords) break;
                const auto recno = static_cast<std::uint32_t>(r);
                if (w.rng() % 16 == 0) {  // another opener locks a record nobody holds
                    const std::uint32_t o = 1 + w.rng() % kRecords;
                    if (!w.held[o]) w.others[o] = 1;
                }
                if (w.locked[recno]) continue;
                if (!w.lock(recno)) ++refused;
                ASSERT_TRUE(w.heldForAReason(n % 25 == 0)) << "after record " << recno;
            }
        }
        EXPECT_GT(refused, 0) << c.name << ": no record refused, the walks never met another opener";
    }
}

// The stretch is what keeps a change among other openers' locks cheap: a walk over every
// other record asks the kernel for a lock about once a stretch, not once a record.
TEST(HeldRanges, AWalkAsksTheKernelForALockOnceAStretch) {
    Walk w(1, 200000);
    for (std::uint32_t r = 1000; r <= 200000; r += 1000) w.others[r] = 1;
    for (std::uint32_t r = 1; r <= 200000; r += 2) ASSERT_TRUE(w.lock(r)) << r;
    EXPECT_LE(w.takes, 100000 / 16) << "locks asked for 100,000 records";
    EXPECT_TRUE(w.heldForAReason());
}

// A change locking records at random is held in few ranges, split only where another
// opener holds a lock: the kernel's list of the file's locks stays short.
TEST(HeldRanges, RecordsLockedAtRandomAreHeldInRangesSplitOnlyAtOtherOpenersLocks) {
    Walk w(7, 200000);
    for (std::uint32_t r = 1000; r <= 200000; r += 1000) w.others[r] = 1;
    for (int n = 0; n < 20000; ++n) {
        const std::uint32_t r = 1 + w.rng() % 200000;
        if (!w.others[r] && !w.locked[r]) {
            ASSERT_TRUE(w.lock(r)) << r;
        }
    }
    EXPECT_LE(w.ranges.size(), 200u + 64u + 64u) << w.ranges.size() << " ranges held for 20,000 records beside 200 other locks";
    EXPECT_TRUE(w.heldForAReason());
}
