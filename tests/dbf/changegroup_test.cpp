// Several tables changed as one, held exclusively or shared: killed at any write of the
// changes or of the group's commit, the next openers find every table as it was or every
// table changed, and an index built at the commit as the old file or the new one, never
// a mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "crash_fixture.h"
#include "powercut.h"
#include "dbf/changegroup.h"
#include "dbf/error.h"
#include "support/scopedhook.h"

namespace crashtest {
namespace {

struct ChangeGroupTest : ::testing::Test {
    testsupport::TempDir dir;
    std::string a = dir.file("A.DBF"), b = dir.file("B.DBF");
    bool rebuildA = false;  // A's index built at the commit, not record by record
    OpenMode mode = OpenMode::Exclusive;  // how the writer opens both tables

    void make(const std::string& path, int n) {
        dbf::Table::create(path, kLayout);
        dbf::Workspace ws;
        dbf::WorkArea& w = ws.select(1);
        ASSERT_TRUE(w.open(path, "", OpenMode::Exclusive));
        for (int k = 1; k <= n; ++k) {
            w.appendBlank();
            w.fieldPut("NAME", xb::Value(crashtest::nameOf(k)));
            w.fieldPut("CODE", xb::Value(crashtest::codeOf(k)));
        }
        w.createIndex(ixOf(path), "NAME");
    }
    std::string ixOf(const std::string& table) { return table.substr(0, table.size() - 4) + ".NTX"; }
    void reset() {
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        make(a, 30);
        make(b, 5);
    }
    // Appends to both tables, overwrites a record of A, marks one of B deleted.
    void change(dbf::Workspace& ws, bool commit) {
        dbf::WorkArea& wa = ws.select(1);
        dbf::WorkArea& wb = ws.select(2);
        if (!wa.open(a, "", mode) || !wb.open(b, "", mode)) throw dbf::Error(a, "held");
        wa.addIndex(ixOf(a));
        wb.addIndex(ixOf(b));
        dbf::ChangeGroup group({&wa, &wb});
        if (rebuildA) group.buildIndexesAtCommit(wa);
        for (int k = 0; k < 40; ++k) {
            wa.appendBlank();
            wa.fieldPut("NAME", xb::Value("NEU" + std::to_string(k)));
            wb.appendBlank();
            wb.fieldPut("NAME", xb::Value("NEU" + std::to_string(k)));
        }
        const bool shared = mode == OpenMode::Shared;  // a shared table's records are written under their locks
        wa.setOrder(0);
        wa.goTo(3);
        if (shared && !wa.lockAlso()) throw dbf::Error(a, "record held");
        wa.fieldPut("CODE", xb::Value("X"));
        wb.setOrder(0);
        wb.goTo(2);
        if (shared && !wb.lockAlso()) throw dbf::Error(b, "record held");
        wb.deleteRecord();
        if (commit) group.commit();
    }
    // (records of A, records of B), read by fresh openers that recover first.
    std::pair<std::size_t, std::size_t> state() {
        // Shared openers recover; an exclusive one then sweeps the work files of dead
        // processes, and would rebuild an index that doesn't match its table.
        for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive})
            for (const std::string& t : {a, b}) {
                dbf::Workspace ws;
                ws.setRepairReporter(
                    [](const std::string& file, const std::string& text) { ADD_FAILURE() << file << ": " << text; });
                dbf::WorkArea& w = ws.select(1);
                EXPECT_TRUE(w.open(t, "", mode));
                w.addIndex(ixOf(t));
            }
        auto ra = crashtest::readTable(a), rb = crashtest::readTable(b);
        for (const std::string& t : {a, b}) {
            ntxtest::Walk walk = ntxtest::walk(ixOf(t), true);
            EXPECT_EQ(walk.problems, std::vector<std::string>{}) << t;
            const auto& records = t == a ? ra : rb;
            EXPECT_EQ(walk.entries.size(), records.size()) << t;
            for (const auto& [key, recno] : walk.entries)
                if (recno >= 1 && recno <= records.size()) {
                    EXPECT_EQ(key, records[recno - 1].name) << t << " record " << recno;
                }
        }
        // No work file of an index outlives the change: the old file stayed or the new
        // one took its place. (A kill may leave a marker, which decides nothing.)
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("VEQGRP_", 0) != 0) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"A.DBF", "A.NTX", "B.DBF", "B.NTX"}));
        return {ra.size(), rb.size()};
    }
    // After a writer's end: every table as it was or every table changed. Answers which.
    bool allOldOrAllNew(const std::string& what) {
        auto s = state();
        const bool old = s == std::make_pair(std::size_t(30), std::size_t(5));
        const bool neu = s == std::make_pair(std::size_t(70), std::size_t(45));
        EXPECT_TRUE(old || neu) << what << ": " << s.first << " " << s.second;
        EXPECT_EQ(crashtest::readTable(b)[1].deleted, neu) << what;
        EXPECT_EQ(crashtest::readTable(a)[2].code, neu ? "X     " : "3     ") << what;
        return neu;
    }
    // The group's changes held whole until the commit, and put out in parts on the way
    // (the marker's name then goes into a later frame than the first originals).
    static constexpr std::size_t kHeldLimits[] = {8 << 20, 2048};
    struct HeldLimit {
        std::size_t was = dbf::testing::heldLimit;
        explicit HeldLimit(std::size_t n) { dbf::testing::heldLimit = n; }
        ~HeldLimit() { dbf::testing::heldLimit = was; }
    };
    void work(const crashtest::Committed& done) {
        dbf::Workspace ws;
        change(ws, true);
        done("committed");
    }
};

TEST_F(ChangeGroupTest, CommitsAllOrRollsBackAll) {
    for (std::size_t limit : kHeldLimits)
    for (bool rebuild : {false, true}) {
        SCOPED_TRACE("held limit " + std::to_string(limit) + (rebuild ? ", A's index built at the commit" : ""));
        rebuildA = rebuild;
        HeldLimit held(limit);
        reset();
        {
            dbf::Workspace ws;
            change(ws, false);  // the group ends without commit
        }
        EXPECT_EQ(state(), std::make_pair(std::size_t(30), std::size_t(5)));
        EXPECT_EQ(crashtest::readTable(a)[2].code, "3     ");
        EXPECT_FALSE(crashtest::readTable(b)[1].deleted);
        {
            dbf::Workspace ws;
            change(ws, true);
        }
        EXPECT_EQ(state(), std::make_pair(std::size_t(70), std::size_t(45)));
        EXPECT_TRUE(crashtest::readTable(b)[1].deleted);
    }
}

// While the group runs, the seeks of an area whose index is built at the commit see the
// index as it was; after the commit the new index, and after a rollback the old one.
TEST_F(ChangeGroupTest, AnIndexBuiltAtTheCommitServesItsAreaAfterwards) {
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        reset();
        dbf::Workspace ws;
        dbf::WorkArea& wa = ws.select(1);
        ASSERT_TRUE(wa.open(a, "", OpenMode::Exclusive));
        wa.addIndex(ixOf(a));
        {
            dbf::ChangeGroup group({&wa});
            group.buildIndexesAtCommit(wa);
            wa.appendBlank();
            wa.fieldPut("NAME", xb::Value("NEU"));
            EXPECT_FALSE(wa.seek(xb::Value("NEU")));
            EXPECT_TRUE(wa.seek(xb::Value(crashtest::nameOf(4))));
            EXPECT_EQ(wa.recno(), 4);
            if (commit) group.commit();
        }
        ASSERT_EQ(wa.orderCount(), 1);
        EXPECT_EQ(wa.seek(xb::Value("NEU")), commit);
        if (commit) {
            EXPECT_EQ(wa.recno(), 31);
        }
        EXPECT_TRUE(wa.seek(xb::Value(crashtest::nameOf(4))));
        EXPECT_EQ(wa.keyCount(), commit ? 31u : 30u);
        wa.close();
        EXPECT_EQ(state(), std::make_pair(std::size_t(commit ? 31 : 30), std::size_t(5)));
    }
}

// Renames among a change's writes are decided by a group's marker alone.
TEST_F(ChangeGroupTest, FilesSwitchedWithinAChangeNeedItsGroup) {
    reset();
    {
        dbf::Workspace ws;
        dbf::WorkArea& wa = ws.select(1);
        ASSERT_TRUE(wa.open(a, "", OpenMode::Exclusive));
        const std::string work = dir.file("A.NEW");
        std::filesystem::copy_file(ixOf(a), work);
        wa.appendBlank();
        wa.fieldPut("NAME", xb::Value("NEU"));
        wa.table().journal().switchAtCommit({{work, ixOf(a)}});
        EXPECT_THROW(wa.commit(), dbf::Error);
    }
    EXPECT_EQ(state(), std::make_pair(std::size_t(30), std::size_t(5)));
}

TEST_F(ChangeGroupTest, KilledAnywhereLeavesAllOldOrAllNew) {
    auto writer = [&](const crashtest::Committed& done) { work(done); };
    struct Case {
        OpenMode mode;
        std::size_t limit;
        bool rebuild;
    };
    std::vector<Case> cases;
    for (std::size_t limit : kHeldLimits) {
        for (bool rebuild : {false, true}) cases.push_back({OpenMode::Exclusive, limit, rebuild});
        cases.push_back({OpenMode::Shared, limit, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode == OpenMode::Shared ? "shared" : "exclusive") + ", held limit " +
                     std::to_string(c.limit) + (c.rebuild ? ", A's index built at the commit" : ""));
        rebuildA = c.rebuild;
        mode = c.mode;
        HeldLimit held(c.limit);
        reset();
        crashtest::WriterRun full = crashtest::runWriter(writer, {});
        ASSERT_FALSE(full.killed);
        int step = std::getenv("VEQ_CRASH_EVERY") ? 1 : std::max(1, full.writes / 80);
        bool sawNew = false, sawOld = false;
        for (int n = 1; n <= full.writes; n += step) {
            reset();
            crashtest::WriterRun r = crashtest::runWriter(writer, [n] { crashtest::killAtWrite(n); });
            ASSERT_TRUE(r.killed) << n;
            const bool neu =
                allOldOrAllNew("killed at write " + std::to_string(n) + " of " + std::to_string(full.writes));
            if (HasFailure()) return;
            sawNew |= neu;
            sawOld |= !neu;
        }
        EXPECT_TRUE(sawOld);
        EXPECT_TRUE(sawNew);  // the kills after the marker's rename keep the change
    }
}

// Shared: while the group runs, another opener reads both tables as they were, and its
// change of either waits for the group's end.
TEST_F(ChangeGroupTest, ASharedGroupIsSeenWholeByAnotherOpener) {
    reset();
    mode = OpenMode::Shared;
    dbf::Workspace ws;
    dbf::WorkArea& wa = ws.select(1);
    dbf::WorkArea& wb = ws.select(2);
    ASSERT_TRUE(wa.open(a, "", mode));
    ASSERT_TRUE(wb.open(b, "", mode));
    {
        dbf::ChangeGroup group({&wb, &wa});
        wa.appendBlank();
        wa.fieldPut("NAME", xb::Value("NEU"));
        wb.goTo(1);
        ASSERT_TRUE(wb.lockAlso());
        wb.fieldPut("CODE", xb::Value("X"));
        EXPECT_EQ(crashtest::readTable(a).size(), 30u);
        EXPECT_EQ(crashtest::readTable(b)[0].code, "1     ");
        group.commit();
    }
    wb.unlock();
    EXPECT_EQ(crashtest::readTable(a).size(), 31u);
    EXPECT_EQ(crashtest::readTable(b)[0].code, "X     ");
}

// What the disk had not made safe is lost, cut short or zero-filled at the cut: the
// held writes land only behind the synced frame that names the marker, and the marker
// only once they are synced.
TEST_F(ChangeGroupTest, PowerCutAnywhereLeavesAllOldOrAllNew) {
    auto writer = [&](const crashtest::Committed& done) { work(done); };
    int cuts = 60;
    if (const char* env = std::getenv("VEQ_POWER_CUTS")) cuts = std::max(1, std::atoi(env));
    for (bool rebuild : {false, true}) {
    SCOPED_TRACE(rebuild ? "A's index built at the commit" : "every index record by record");
    rebuildA = rebuild;
    reset();
    crashtest::WriterRun full = crashtest::runWriter(writer, {});
    ASSERT_FALSE(full.killed);
    bool sawNew = false, sawOld = false;
    for (int i = 0; i < cuts; ++i) {
        const int at = 1 + static_cast<int>((std::uint64_t(i) * 7919 + 13) % std::uint64_t(full.writes));
        const std::uint64_t seed = 0x5DEECE66DULL * std::uint64_t(i + 1) + std::uint64_t(i);
        reset();
        crashtest::PowerCut cut(dir.path().string(), at, seed);
        crashtest::WriterRun r = crashtest::runWriter(writer, [&] { crashtest::PowerCut::arm(cut); });
        const std::string what = "power cut at write " + std::to_string(at) + " of " + std::to_string(full.writes) +
                                 " (seed " + std::to_string(seed) + ")";
        ASSERT_TRUE(r.killed) << what;
        const bool neu = allOldOrAllNew(what);
        if (HasFailure()) return;
        sawNew |= neu;
        sawOld |= !neu;
    }
    EXPECT_TRUE(sawOld);
    if (cuts >= 20) {
        EXPECT_TRUE(sawNew);
    }
    }
}

TEST_F(ChangeGroupTest, BuildsNoIndexOfASharedTableAtTheCommit) {
    reset();
    dbf::Workspace ws;
    dbf::WorkArea& wa = ws.select(1);
    ASSERT_TRUE(wa.open(a, "", OpenMode::Shared));
    dbf::ChangeGroup group({&wa});
    EXPECT_THROW(group.buildIndexesAtCommit(wa), dbf::Error);
}

// The group's marker lies in the tables' folder, which the office shares: a colleague's
// file renamed to its name once the commit put the marker there stays where he put it;
// only the marker the commit made goes.
TEST_F(ChangeGroupTest, AColleaguesFileAtTheMarkersNameStays) {
    reset();
    dbf::Workspace ws;
    dbf::WorkArea& wa = ws.select(1);
    ASSERT_TRUE(wa.open(a, "", OpenMode::Exclusive));
    dbf::ChangeGroup group({&wa});
    wa.appendBlank();
    wa.fieldPut("NAME", xb::Value("NEU"));
    static std::string marker, colleague;
    marker = group.markerPath();
    colleague = dir.file("KOLLEGE.TXT");
    testsupport::writeFile(colleague, "vom Kollegen");
    const testsupport::ScopedHook swap(dbf::testing::beforeWrite, [] {
        if (colleague.empty() || !std::filesystem::is_regular_file(std::filesystem::symlink_status(marker))) return;
        std::filesystem::rename(colleague, marker);
        colleague.clear();
    });
    group.commit();
    ASSERT_TRUE(colleague.empty()) << "the marker never stood at its name";
    ASSERT_TRUE(std::filesystem::exists(marker)) << "the colleague's file was removed";
    EXPECT_EQ(testsupport::readFile(marker), "vom Kollegen");
}

}  // namespace
}  // namespace crashtest
