// The record locks a change of a shared table holds until it commits: each record of a
// batch locked and given up in turn, all of them released at the commit. The cost of one
// held lock must not grow with the number held.
//   locks_bench
// Prints `held_locks_N <value> us` per record for N = 100, 10,000 and 100,000 held
// neighbours (as a batch over the records it appended, one lock in the kernel), and
// `held_locks_spread_N` for every other record (where the kernel would keep one lock
// each; past 1,000 the change holds the table lock instead, nobody else having the
// table open), each with its syncs;
// `held_locks_spread_beside_a_lock_N` the same while another opener (a workstation of
// its own to the kernel) holds record 100, between them, so that the table lock is
// refused and the change joins its records into ranges around it; then
// `held_locks_100000_to_100`, `held_locks_spread_100000_to_100` and
// `held_locks_spread_beside_a_lock_100000_to_100`: what one lock costs among 100,000
// against among 100. `held_locks_spread_beside_5_lockers_N` and `..._beside_20_lockers_N`
// (with their `_100000_to_100`): the same beside 5 and 20 other openers holding 100
// records each, spread over the whole table between the change's records, so that the
// change's ranges meet more of them the more records it holds.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "dbf/filelock.h"
#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "syncs.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRecords = 200000;

// One change holding `count` record locks, `step` apart; the time per record in µs.
double heldLocks(dbf::WorkArea& a, std::uint32_t count, std::uint32_t step) {
    const auto start = Clock::now();
    {
        dbf::TableChange change(a);
        for (std::uint32_t i = 0; i < count; ++i) {
            a.goTo(1 + i * step);
            if (!a.lockRecord()) {
                std::fprintf(stderr, "record %u refused\n", 1 + i * step);
                std::exit(1);
            }
            a.unlock();
        }
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

}  // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() / ("locks_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string table = (folder / "LOCKS.DBF").string();
    dbf::Table::create(table, {{"NR", 'N', 8, 0}});
    {
        const dbf::SyncsOff fresh;
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open(table, "", dbf::OpenMode::Exclusive);
        for (std::uint32_t i = 0; i < kRecords; ++i) a.appendBlank();
        a.close();
    }
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    a.open(table, "", dbf::OpenMode::Shared);
    // Opened for the runs beside a lock only: beside another opener the change never
    // takes the table lock.
    dbf::WorkArea& other = ws.select(2);
    // The lockers of many records: openers of their own, each holding 100 even records
    // (the change takes the odd ones) spread over the table, locker k at 2 + 2k + 2,000j.
    constexpr int kLockers = 20;
    std::vector<dbf::WorkArea*> lockers;
    for (int k = 0; k < kLockers; ++k) lockers.push_back(&ws.select(3 + k));
    auto lockMany = [&](int count) {
        for (int k = 0; k < count; ++k) {
            if (!lockers[k]->used()) lockers[k]->open(table, "LOCKER" + std::to_string(k), dbf::OpenMode::Shared);
            for (std::uint32_t j = 0; j < 100; ++j) {
                lockers[k]->goTo(2 + 2 * static_cast<std::uint32_t>(k) + 2000 * j);
                if (!lockers[k]->lockAlso()) {
                    std::fprintf(stderr, "a locker's record refused\n");
                    std::exit(1);
                }
            }
        }
    };
    struct Run {
        const char* kind;
        std::uint32_t step;
        std::vector<std::uint32_t> counts;
        bool besideALock;
        int lockers;  // openers holding 100 records each beside the change, more than before
    };
    bool otherHolds100 = false;
    for (const Run& run : {Run{"held_locks", 1, {100, 10000, 100000}, false, 0},
                           Run{"held_locks_spread", 2, {100, 10000, 100000}, false, 0},
                           Run{"held_locks_spread_beside_a_lock", 2, {100, 10000, 100000}, true, 0},
                           Run{"held_locks_spread_beside_5_lockers", 2, {100, 10000, 100000}, true, 5},
                           Run{"held_locks_spread_beside_20_lockers", 2, {100, 10000, 100000}, true, 20}}) {
        if (run.besideALock && !otherHolds100) {
            otherHolds100 = true;
            other.open(table, "OTHER", dbf::OpenMode::Shared);
            other.goTo(100);
            if (!other.lockRecord()) {
                std::fprintf(stderr, "record 100 refused to the other opener\n");
                return 1;
            }
        }
        lockMany(run.lockers);
        std::vector<double> perRecord;
        for (const std::uint32_t count : run.counts) {
            // The small counts repeated, so that each figure covers about as many records.
            const std::uint32_t rounds = 100000 / count;
            const SyncsSince syncs;
            double us = 0;
            for (std::uint32_t r = 0; r < rounds; ++r) us += heldLocks(a, count, run.step);
            const std::string name = std::string(run.kind) + "_" + std::to_string(count);
            std::printf("%s %.3f us\n", name.c_str(), us / rounds);
            std::printf("%s_syncs %.1f\n", name.c_str(), static_cast<double>(syncs.count()) / rounds);
            perRecord.push_back(us / rounds);
        }
        // What one held lock costs among 100,000 against among 100.
        std::printf("%s_100000_to_100 %.2f times\n", run.kind, perRecord.back() / perRecord.front());
    }
    for (dbf::WorkArea* l : lockers) l->close();
    other.close();
    a.close();
    std::filesystem::remove_all(folder);
    return 0;
}
