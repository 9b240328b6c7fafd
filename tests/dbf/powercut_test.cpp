// Simulated power failures at writes spread over every kind of change: appends that
// split index pages, key changes, deletions, exclusive commits, pack and reindex. Each
// cut throws away, cuts short or zero-fills what the disk had not made safe; the next
// opener then finds every committed change, and the table and its indexes agree.
// VEQ_POWER_CUTS sets the cuts for each kind of change (a long run: scripts/power-cuts.sh).
#include "crash_fixture.h"
#include "powercut.h"

namespace {

using namespace crashtest;
using dbf::OpenMode;

struct PowerCutFixture : CrashFixture {
    // `cuts` runs, each cut at another write with another choice of what survives.
    void cutEverywhere(const std::function<void()>& reset, const Work& work,
                       const std::function<void(const WriterRun&, const std::vector<Record>&, const std::string&)>& check,
                       int cuts = 60) {
        if (const char* env = std::getenv("VEQ_POWER_CUTS")) cuts = std::max(1, std::atoi(env));
        reset();
        WriterRun full = runWriter(work, {});
        ASSERT_FALSE(full.killed);
        ASSERT_GT(full.writes, 0);
        for (int i = 0; i < cuts; ++i) {
            const int at = 1 + static_cast<int>((std::uint64_t(i) * 7919 + 13) % std::uint64_t(full.writes));
            const std::uint64_t seed = 0x5DEECE66DULL * std::uint64_t(i + 1) + std::uint64_t(i);
            reset();
            PowerCut cut(dir.path().string(), at, seed);
            WriterRun r = runWriter(work, [&] { PowerCut::arm(cut); });
            const std::string what = "power cut at write " + std::to_string(at) + " of " + std::to_string(full.writes) +
                                     " (seed " + std::to_string(seed) + ")";
            ASSERT_TRUE(r.killed) << what;
            std::vector<Record> recs = recoverAndRead(i % 2 ? OpenMode::Shared : OpenMode::Exclusive);
            expectAgreement(recs, what);
            check(r, recs, what);
            if (HasFatalFailure() || HasFailure()) return;
        }
    }
};

TEST_F(PowerCutFixture, SharedAppendsKeyChangesAndDeletions) {
    cutEverywhere([&] { make(20); },
                  [&](const Committed& committed) {
                      dbf::Workspace ws;
                      dbf::WorkArea& a = ws.select(1);
                      a.open(table, "", OpenMode::Shared);
                      for (const char* ix : kIndexes) a.addIndex(dir.file(ix));
                      for (int k = 21; k <= 30; ++k) {
                          if (!a.appendBlank()) throw std::runtime_error("append refused");
                          a.fieldPut("NAME", xb::Value(nameOf(k)));
                          a.fieldPut("CODE", xb::Value(codeOf(k)));
                          a.unlock();
                          committed(nameOf(k));
                      }
                      a.setOrder(0);
                      a.goTo(3);
                      if (!a.lockRecord()) throw std::runtime_error("lock refused");
                      a.fieldPut("NAME", xb::Value(std::string("CHANGED")));
                      a.unlock();
                      committed("CHANGED");
                      a.goTo(4);
                      if (!a.lockRecord()) throw std::runtime_error("lock refused");
                      a.deleteRecord();
                      a.unlock();
                      committed("#deleted 4");
                  },
                  [&](const WriterRun& r, const std::vector<Record>& recs, const std::string& what) {
                      expectCommitted(r, recs, what);
                      EXPECT_LE(recs.size(), 21 + r.committed.size()) << what;
                      if (std::find(r.committed.begin(), r.committed.end(), "#deleted 4") != r.committed.end())
                          EXPECT_TRUE(recs.at(3).deleted) << what;
                  });
}

TEST_F(PowerCutFixture, ExclusiveCommits) {
    cutEverywhere([&] { make(40); },
                  [&](const Committed& committed) {
                      dbf::Workspace ws;
                      dbf::WorkArea& a = ws.select(1);
                      a.open(table, "", OpenMode::Exclusive);
                      for (const char* ix : kIndexes) a.addIndex(dir.file(ix));
                      for (int round = 0; round < 2; ++round) {
                          std::vector<std::string> added;
                          for (int k = 41 + round * 30; k < 71 + round * 30; ++k) {
                              a.appendBlank();
                              a.fieldPut("NAME", xb::Value(nameOf(k)));
                              a.fieldPut("CODE", xb::Value(codeOf(k)));
                              added.push_back(nameOf(k));
                          }
                          a.goTo(5 + round);
                          a.fieldPut("NAME", xb::Value("CHANGED" + std::to_string(round)));
                          added.push_back("CHANGED" + std::to_string(round));
                          a.commit();
                          for (const std::string& n : added) committed(n);
                      }
                  },
                  [&](const WriterRun& r, const std::vector<Record>& recs, const std::string& what) {
                      expectCommitted(r, recs, what);
                      EXPECT_TRUE(recs.size() == 40 || recs.size() == 70 || recs.size() == 100) << what << ": " << recs.size();
                  });
}

TEST_F(PowerCutFixture, PackAndReindex) {
    using Bulk = void (dbf::WorkArea::*)();
    const std::pair<const char*, Bulk> kinds[] = {{"pack", &dbf::WorkArea::pack}, {"reindex", &dbf::WorkArea::reindex}};
    for (const auto& [name, bulk] : kinds) {
        SCOPED_TRACE(name);
        cutEverywhere([&] { make(30, 4); },
                      [&, bulk = bulk](const Committed& committed) {
                          dbf::Workspace ws;
                          dbf::WorkArea& a = ws.select(1);
                          a.open(table, "", OpenMode::Exclusive);
                          for (const char* ix : kIndexes) a.addIndex(dir.file(ix));
                          (a.*bulk)();
                          committed("#done");
                      },
                      [&](const WriterRun& r, const std::vector<Record>& recs, const std::string& what) {
                          std::size_t deleted = std::count_if(recs.begin(), recs.end(), [](const Record& x) { return x.deleted; });
                          const bool done = !r.committed.empty();
                          const bool old = recs.size() == 30 && deleted == 7;
                          const bool packed = recs.size() == 23 && deleted == 0;
                          if (std::string(name) == "pack") EXPECT_TRUE(done ? packed : old || packed) << what;
                          else EXPECT_TRUE(old) << what;
                      },
                      40);
        if (HasFatalFailure() || HasFailure()) return;
    }
}

}  // namespace
