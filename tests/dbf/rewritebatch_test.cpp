// Several tables rewritten as one batch (dbf::RewriteBatch), killed or cut off by a
// power failure at every write of it, the folder's names too lost with the power unless
// synced: each table is then its old file or its new one, whole, with its index
// agreeing, and every table is new once the batch's switch returned.
#include "crash_fixture.h"
#include "powercut.h"

#include <filesystem>

#include "dbf/rewritebatch.h"

namespace crashtest {
namespace {

namespace fs = std::filesystem;

constexpr int kTables = 3;

struct RewriteBatchTest : ::testing::Test {
    testsupport::TempDir dir;

    std::string table(int t) const { return dir.file("T" + std::to_string(t) + ".DBF"); }
    std::string index(int t) const { return dir.file("T" + std::to_string(t) + ".NTX"); }
    static int records(int t) { return 8 + 5 * t; }
    // The new table: its records backwards, every third left out.
    static std::vector<std::uint32_t> sequence(int t) {
        std::vector<std::uint32_t> out;
        for (int r = records(t); r >= 1; --r)
            if (r % 3 != 0) out.push_back(static_cast<std::uint32_t>(r));
        return out;
    }

    void make() {
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        for (int t = 1; t <= kTables; ++t) {
            dbf::Table::create(table(t), kLayout);
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table(t), "", OpenMode::Exclusive));
            for (int k = 1; k <= records(t); ++k) {
                a.appendBlank();
                a.fieldPut("NAME", xb::Value(nameOf(k)));
                a.fieldPut("CODE", xb::Value(codeOf(k)));
            }
            a.createIndex(index(t), "NAME");
            a.close();
        }
    }

    void rewriteAll(const Committed& committed) {
        dbf::Workspace ws;
        dbf::RewriteBatch batch;
        for (int t = 1; t <= kTables; ++t) {
            dbf::WorkArea& a = ws.select(1);
            if (!a.open(table(t), "", OpenMode::Exclusive)) throw std::runtime_error("not opened");
            a.addIndex(index(t));
            a.rewriteInto(batch, sequence(t));
        }
        batch.switchAll();
        committed("#done");
    }

    // As the next openers find them, each table opened alone (which settles what the
    // writer left, and sweeps the folder of its dead work files), without its index,
    // whose own check at an exclusive open would hide a disagreement by rebuilding it.
    void expectOldOrNew(const WriterRun& r, const std::string& what) {
        for (int t = 1; t <= kTables; ++t) {
            {
                dbf::Workspace ws;
                ASSERT_TRUE(ws.select(1).open(table(t), "", OpenMode::Exclusive)) << what;
            }
        }
        for (int t = 1; t <= kTables; ++t) {
            std::vector<std::string> got, before, after;
            const std::vector<Record> recs = readTable(table(t));
            for (const Record& rec : recs) got.push_back(rec.name.substr(0, rec.name.find_last_not_of(' ') + 1));
            for (int k = 1; k <= records(t); ++k) before.push_back(nameOf(k));
            for (std::uint32_t k : sequence(t)) after.push_back(nameOf(static_cast<int>(k)));
            EXPECT_TRUE(got == before || got == after) << what << ": T" << t << " " << ::testing::PrintToString(got);
            if (!r.committed.empty()) { EXPECT_EQ(got, after) << what << ": T" << t; }
            const ntxtest::Walk w = ntxtest::walk(index(t), true);
            ASSERT_EQ(w.problems, std::vector<std::string>{}) << what << ": T" << t;
            std::multiset<std::pair<std::string, std::uint32_t>> want, in(w.entries.begin(), w.entries.end());
            for (std::size_t k = 0; k < recs.size(); ++k) want.emplace(recs[k].name, std::uint32_t(k + 1));
            EXPECT_EQ(in, want) << what << ": T" << t << " and its index disagree";
        }
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name.find(".~") == std::string::npos && name.find(".JNL") == std::string::npos)
                << what << ": " << name << " left behind";
        }
    }

    int writesOfWholeRun() {
        make();
        const WriterRun full = runWriter([this](const Committed& c) { rewriteAll(c); }, {});
        EXPECT_FALSE(full.killed);
        expectOldOrNew(full, "not killed");
        return full.writes;
    }
};

TEST_F(RewriteBatchTest, KilledAtAnyWriteEachTableIsOldOrNew) {
    const int writes = writesOfWholeRun();
    ASSERT_GT(writes, 6 * kTables);
    for (int n = 1; n <= writes && !HasFailure(); ++n) {
        make();
        const WriterRun r = runWriter([this](const Committed& c) { rewriteAll(c); }, [n] { killAtWrite(n); });
        const std::string what = "killed at write " + std::to_string(n) + " of " + std::to_string(writes);
        ASSERT_TRUE(r.killed) << what;
        expectOldOrNew(r, what);
    }
}

// Each write cut at in each of the four ways the disk may keep what was not synced.
TEST_F(RewriteBatchTest, CutOffAtAnyWriteEachTableIsOldOrNew) {
    const int writes = writesOfWholeRun();
    for (int n = 1; n <= writes + 1 && !HasFailure(); ++n) {
        for (std::uint64_t mode = 0; mode < 4 && !HasFailure(); ++mode) {
            const std::uint64_t seed = 0x5DEECE66DULL * std::uint64_t(n) * 4 + mode;
            make();
            PowerCut cut({{dir.path().string(), true}}, n, seed);
            const WriterRun r = runWriter(
                [this](const Committed& c) {
                    rewriteAll(c);
                    if (dbf::testing::beforeWrite) dbf::testing::beforeWrite();  // the moment after the end
                },
                [&] { PowerCut::arm(cut); });
            const std::string what = "power cut at write " + std::to_string(n) + " of " + std::to_string(writes) +
                                     " (seed " + std::to_string(seed) + ")";
            ASSERT_TRUE(r.killed) << what;
            expectOldOrNew(r, what);
        }
    }
}

}  // namespace
}  // namespace crashtest
