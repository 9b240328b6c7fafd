// Simulated power failures at writes spread over every kind of change: appends that
// split index pages, key changes, deletions, exclusive commits, pack and reindex. Each
// cut throws away, cuts short or zero-fills what the disk had not made safe, and loses
// the names made in the folder since its last sync (a new journal among them); the next
// opener then finds every committed change, and the table and its indexes agree.
// VEQ_POWER_CUTS sets the cuts for each kind of change (a long run: scripts/power-cuts.sh).
#include "crash_fixture.h"
#include "powercut.h"
#include "support/scopedhook.h"

#include <filesystem>
#include <map>
#include <set>

#include "dbf/error.h"
#include "dbf/journal.h"
#include "dbf/tablechange.h"

namespace crashtest {
namespace {

struct PowerCutFixture : CrashFixture {
    // A table and its one index on NAME agree.
    void expectAgreementOf(const std::string& table, const std::string& index, const std::string& what) {
        const std::vector<Record> recs = readTable(table);
        ntxtest::Walk w = ntxtest::walk(index, true);
        ASSERT_EQ(w.problems, std::vector<std::string>{}) << what << " " << index;
        std::multiset<std::pair<std::string, std::uint32_t>> want, got(w.entries.begin(), w.entries.end());
        for (std::size_t r = 0; r < recs.size(); ++r) want.emplace(recs[r].name, std::uint32_t(r + 1));
        EXPECT_EQ(got, want) << what << " " << index;
    }

    // The test's folder and its subfolders, their names durable only once each is synced.
    std::vector<PowerCut::Folder> watched() {
        std::vector<PowerCut::Folder> out = {{dir.path().string(), true}};
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.is_directory()) out.push_back({e.path().string(), true});
        return out;
    }

    // `cuts` runs, each cut at another write (or sync, `syncsToo`) with another choice of
    // what survives.
    void cutEverywhere(const std::function<void()>& reset, const Work& work,
                       const std::function<void(const WriterRun&, const std::vector<Record>&, const std::string&)>& check,
                       int cuts = 60, bool syncsToo = false) {
        if (const char* env = std::getenv("VEQ_POWER_CUTS")) cuts = std::max(1, std::atoi(env));
        reset();
        WriterRun full = runWriter(work, {});
        ASSERT_FALSE(full.killed);
        ASSERT_GT(full.writes, 0);
        const std::uint64_t events = std::uint64_t(full.writes) + (syncsToo ? std::uint64_t(full.syncs) : 0);
        for (int i = 0; i < cuts; ++i) {
            const int at = 1 + static_cast<int>((std::uint64_t(i) * 7919 + 13) % events);
            const std::uint64_t seed = 0x5DEECE66DULL * std::uint64_t(i + 1) + std::uint64_t(i);
            reset();
            PowerCut cut(watched(), at, seed);
            if (syncsToo) cut.cutAtSyncs();
            WriterRun r = runWriter(work, [&] { PowerCut::arm(cut); });
            const std::string what = "power cut at event " + std::to_string(at) + " of " + std::to_string(events) +
                                     " (seed " + std::to_string(seed) + ")";
            if (syncsToo && !r.killed) continue;  // at a sync after the last write: nothing lost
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
                      openIndexed(a, OpenMode::Shared);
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
                      if (std::find(r.committed.begin(), r.committed.end(), "#deleted 4") != r.committed.end()) {
                          EXPECT_TRUE(recs.at(3).deleted) << what;
                      }
                  });
}

// One change of many records (appends and deletions), as one frame and as several (a
// change holding more than its memory allows puts out a frame and its writes early): a
// power cut anywhere leaves the records as they were before it or all as after it.
TEST_F(PowerCutFixture, OneChangeOfManyRecordsWholeOrNotAtAll) {
    std::set<std::string> before, after;
    for (int k = 1; k <= 20; ++k) before.insert(nameOf(k));
    after = before;
    for (int k = 3; k <= 8; ++k) after.erase(nameOf(k));
    for (int k = 21; k <= 60; ++k) after.insert(nameOf(k));
    const std::size_t was = dbf::testing::heldLimit;
    for (const std::size_t limit : {was, std::size_t(2048)}) {
        SCOPED_TRACE("held up to " + std::to_string(limit) + " bytes");
        const testsupport::ScopedHook heldUpTo(dbf::testing::heldLimit, limit);
        cutEverywhere([&] { make(20); },
                      [&](const Committed& committed) {
                          dbf::Workspace ws;
                          dbf::WorkArea& a = ws.select(1);
                          openIndexed(a, OpenMode::Shared);
                          a.setOrder(0);
                          for (std::uint32_t r = 3; r <= 8; ++r) {
                              a.goTo(r);
                              if (!a.lockAlso()) throw std::runtime_error("lock refused");
                          }
                          {
                              dbf::TableChange change(a);
                              for (int k = 21; k <= 60; ++k) {
                                  if (!a.appendBlank()) throw std::runtime_error("append refused");
                                  a.fieldPut("NAME", xb::Value(nameOf(k)));
                                  a.fieldPut("CODE", xb::Value(codeOf(k)));
                              }
                              for (std::uint32_t r = 3; r <= 8; ++r) {
                                  a.goTo(r);
                                  a.deleteRecord();
                              }
                          }
                          committed("all");
                          a.unlock();
                      },
                      [&](const WriterRun& r, const std::vector<Record>& recs, const std::string& what) {
                          std::set<std::string> live;
                          for (const Record& rec : recs)
                              if (!rec.deleted) live.insert(rec.name.substr(0, rec.name.find_last_not_of(' ') + 1));
                          EXPECT_TRUE(live == before || live == after) << what << ": " << live.size() << " live records";
                          if (!r.committed.empty()) { EXPECT_EQ(live, after) << what; }
                      });
        if (HasFailure()) return;
    }
}

// An exclusive change rewriting every record, put out a few records at a time: its many
// frames reach past the journal's mapped first pages, where they are written past the
// page cache. A cut anywhere, at a write or at a sync (where a frame's count, written
// into the slot the count before is not in, may be lost), leaves every record as before
// or all as after.
TEST_F(PowerCutFixture, AChangeOfManyFramesRewritingRecordsWholeOrNotAtAll) {
    constexpr int kRecords = 60;
    auto rewritten = [](int k) { return "REWRITTEN " + std::to_string(k); };
    auto trimmed = [](const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); };
    const testsupport::ScopedHook heldUpTo(dbf::testing::heldLimit, std::size_t(300));
    cutEverywhere([&] { make(kRecords); },
                  [&](const Committed& committed) {
                      dbf::Workspace ws;
                      dbf::WorkArea& a = ws.select(1);
                      openIndexed(a, OpenMode::Exclusive);
                      a.setOrder(0);
                      {
                          dbf::TableChange change(a);
                          for (int k = 1; k <= kRecords; ++k) {
                              a.goTo(std::uint32_t(k));
                              a.fieldPut("NAME", xb::Value(rewritten(k)));
                              a.commit();
                          }
                      }
                      committed("all");
                  },
                  [&](const WriterRun& r, const std::vector<Record>& recs, const std::string& what) {
                      ASSERT_EQ(recs.size(), std::size_t(kRecords)) << what;
                      int changed = 0;
                      for (int k = 1; k <= kRecords; ++k) {
                          const std::string name = trimmed(recs[std::size_t(k - 1)].name);
                          if (name == rewritten(k)) ++changed;
                          else EXPECT_EQ(name, nameOf(k)) << what;
                      }
                      EXPECT_TRUE(changed == 0 || changed == kRecords) << what << ": " << changed << " rewritten";
                      if (!r.committed.empty()) { EXPECT_EQ(changed, kRecords) << what; }
                  },
                  60, true);
}

TEST_F(PowerCutFixture, ExclusiveCommits) {
    cutEverywhere([&] { make(40); },
                  [&](const Committed& committed) {
                      dbf::Workspace ws;
                      dbf::WorkArea& a = ws.select(1);
                      openIndexed(a, OpenMode::Exclusive);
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
                          openIndexed(a, OpenMode::Exclusive);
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

// Appends of two openers, one after the other, each its own change: a cut at every write
// and sync of them (the frame, its count, the landing, the done mark left unsynced, the
// next opener's frame written beside the one of the change before and synced), in several
// ways: every change reported done is there, and at most the one under way besides.
TEST_F(PowerCutFixture, ChangesOfTwoOpenersOneAfterTheOther) {
    const Work work = [&](const Committed& committed) {
        dbf::Workspace first, second;
        dbf::WorkArea* areas[] = {&first.select(1), &second.select(1)};
        for (dbf::WorkArea* a : areas) {
            a->open(table, "", OpenMode::Shared);
            for (const char* ix : kIndexes) a->addIndex(dir.file(ix));
        }
        for (int k = 21; k <= 24; ++k) {
            dbf::WorkArea& a = *areas[k % 2];
            if (!a.appendBlank()) throw std::runtime_error("append refused");
            a.fieldPut("NAME", xb::Value(nameOf(k)));
            a.fieldPut("CODE", xb::Value(codeOf(k)));
            a.unlock();
            committed(nameOf(k));
        }
    };
    make(20);
    const WriterRun full = runWriter(work, {});
    auto check = [&](const WriterRun& r, const std::vector<Record>& recs, const std::string& what) {
        expectAgreement(recs, what);
        expectCommitted(r, recs, what);
        EXPECT_LE(recs.size(), 21 + r.committed.size()) << what;
    };
    cutEverywhere([&] { make(20); }, work, check, 2 * (full.writes + full.syncs), true);
    // At every sync, the disk having written every other sector of what it had not
    // synced (the frame of one change over the other's, if it went there, torn so).
    for (int at = 1; at <= full.syncs && !HasFailure(); ++at) {
        make(20);
        PowerCut cut(watched(), at, 4);
        cut.cutAtSyncs(true);
        const WriterRun r = runWriter(work, [&] { PowerCut::arm(cut); });
        if (!r.killed) continue;
        const std::string what = "power cut at sync " + std::to_string(at) + ", every other sector kept";
        try {
            check(r, recoverAndRead(OpenMode::Shared), what);
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": " << e.what();
        }
    }
}

// A journal removed by the last opener to close, whose removal the power cut loses (and
// with it the journal the next opener made): the journal comes back beside files that
// later changes wrote. It must decide nothing: a change marked done unsynced has its
// mark made whole on the disk before the journal is removed. (The cut falls on the
// writes of another table, after both changes of this one were reported done.)
TEST_F(PowerCutFixture, AJournalRemovedThatComesBackDecidesNothing) {
    const std::string other = dir.file("U.DBF"), kept = dir.file("KEPT.JNL");
    auto reset = [&] {
        make(20);
        dbf::Table::create(other, {{"NAME", 'C', 10, 0}});
        std::filesystem::remove(kept);
    };
    const Work work = [&](const Committed& committed) {
        for (int k = 21; k <= 22; ++k) {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            openIndexed(a, OpenMode::Shared);
            if (!a.appendBlank()) throw std::runtime_error("append refused");
            a.fieldPut("NAME", xb::Value(nameOf(k)));
            a.fieldPut("CODE", xb::Value(codeOf(k)));
            a.unlock();
            // The journal the first change used, given a second name that outlives its
            // removal once its opener holds it (no opener takes a journal with one).
            if (k == 21) std::filesystem::create_hard_link(dir.file("T.JNL"), kept);
            a.close();
            committed(nameOf(k));
        }
        dbf::Workspace ws;
        dbf::WorkArea& u = ws.select(1);
        u.open(other, "", OpenMode::Shared);
        for (int k = 0; k < 3; ++k) {
            if (!u.appendBlank()) throw std::runtime_error("append refused");
            u.fieldPut("NAME", xb::Value(std::string("U")));
            u.unlock();
        }
    };
    reset();
    const int writes = runWriter(work, {}).writes;
    int checked = 0;
    // From the last write back to the first cut before both changes were reported.
    for (int at = writes, before = checked; at > 0 && (at == writes || checked > before); --at) {
        before = checked;
        for (std::uint64_t mode = 0; mode < 5; ++mode) {
            reset();
            const std::uint64_t seed = 0x9E3779B97F4A7C15ULL * std::uint64_t(at) * 5 + mode;
            PowerCut cut(dir.path().string(), at, seed);
            WriterRun r = runWriter(work, [&] { PowerCut::arm(cut); });
            const std::string what = "power cut at write " + std::to_string(at) + " (seed " + std::to_string(seed) + ")";
            ASSERT_TRUE(r.killed) << what;
            if (r.committed.size() < 2) continue;
            ++checked;
            // The journal comes back where its removal was lost; one the cut came before
            // stands as it was, its second name gone.
            std::error_code same;
            if (std::filesystem::equivalent(kept, dir.file("T.JNL"), same))
                std::filesystem::remove(kept);
            else
                std::filesystem::rename(kept, dir.file("T.JNL"));
            std::vector<Record> recs;
            try {
                recs = recoverAndRead(OpenMode::Shared);
            } catch (const std::exception& e) {
                FAIL() << what << ": " << e.what();
            }
            expectAgreement(recs, what);
            expectCommitted(r, recs, what);
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(checked, 0);
}

// A copy written beside its target as a work file (no journal of its own) and renamed
// over it: after a cut the target is the old table or the whole copy, never a copy
// renamed in before its bytes were on the disk.
TEST_F(PowerCutFixture, ACopyRenamedOverItsTargetIsWholeOrTheOldOne) {
    const std::string copy = dir.file("KOPIE.DBF");
    cutEverywhere(
        [&] {
            make(5);
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
            a.copyTo(copy);
            addIndexes(a);
            for (int k = 6; k <= 40; ++k) {
                a.appendBlank();
                a.fieldPut("NAME", xb::Value(nameOf(k)));
                a.fieldPut("CODE", xb::Value(codeOf(k)));
            }
        },
        [&](const Committed& committed) {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            a.open(table, "", OpenMode::Exclusive);
            a.copyTo(copy);
            committed("#copied");
            // Writes after the rename, at which the power may fail too.
            addIndexes(a);
            a.appendBlank();
            a.fieldPut("NAME", xb::Value(nameOf(41)));
            a.commit();
        },
        [&](const WriterRun& r, const std::vector<Record>&, const std::string& what) {
            const std::vector<Record> copied = readTable(copy);
            std::set<std::string> expected;
            for (int k = 1; k <= static_cast<int>(copied.size()); ++k) expected.insert(nameOf(k));
            EXPECT_TRUE(copied.size() == 40 || (copied.size() == 5 && r.committed.empty())) << what << ": " << copied.size();
            EXPECT_EQ(names(copied), expected) << what;
        });
}

// A table made in another folder (a new document's) with its first record, its index,
// then a change of this table, then changes of the new one through the index: after a
// cut, a change reported done has the table it rests on there, whole, with every record
// reported, and a change of the new table its index too.
TEST_F(PowerCutFixture, ATableMadeIsThereWholeBeforeAChangeCounts) {
    const std::string made = dir.file("sub/U.DBF"), index = dir.file("sub/U.NTX");
    auto reset = [&] {
        make(20);
        std::filesystem::create_directories(dir.file("sub"));
    };
    cutEverywhere(
        reset,
        [&](const Committed& committed) {
            dbf::Table::create(made, kLayout);
            dbf::Workspace ws;
            {
                // Its first record a change of its own, then its index, and a record
                // written to both.
                dbf::WorkArea& u = ws.select(2);
                if (!u.open(made, "", OpenMode::Exclusive)) throw std::runtime_error("not opened");
                u.appendBlank();
                u.fieldPut("NAME", xb::Value(nameOf(0)));
                u.commit();
                u.createIndex(index, "NAME");
                u.appendBlank();
                u.fieldPut("NAME", xb::Value(nameOf(9)));
                u.commit();
                committed("#" + nameOf(9));
                u.close();
            }
            dbf::WorkArea& a = ws.select(1);
            openIndexed(a, OpenMode::Shared);
            if (!a.appendBlank()) throw std::runtime_error("append refused");
            a.fieldPut("NAME", xb::Value(std::string("U MADE")));
            a.unlock();
            committed("#made");
            dbf::WorkArea& u = ws.select(2);
            if (!u.open(made, "", OpenMode::Shared)) throw std::runtime_error("not opened");
            u.addIndex(index);
            for (int k = 1; k <= 3; ++k) {
                if (!u.appendBlank()) throw std::runtime_error("append refused");
                u.fieldPut("NAME", xb::Value(nameOf(k)));
                u.unlock();
                committed("#" + nameOf(k));
            }
        },
        [&](const WriterRun& r, const std::vector<Record>&, const std::string& what) {
            if (r.committed.empty()) return;
            ASSERT_TRUE(std::filesystem::exists(made)) << what;
            {
                dbf::Workspace ws;
                ASSERT_TRUE(ws.select(1).open(made, "", OpenMode::Shared)) << what;
                ws.select(1).addIndex(index);
            }
            const std::set<std::string> have = names(readTable(made));
            EXPECT_TRUE(have.count(nameOf(0))) << what;
            for (const std::string& c : r.committed)
                if (c != "#made") { EXPECT_TRUE(have.count(c.substr(1))) << what << ": " << c << " missing"; }
            expectAgreementOf(made, index, what);
        });
}

// A journal a killed writer left, then cut short, zero-filled from some point on, or
// with one byte changed, as no power failure leaves it after the syncs: the next opener
// rolls the change back whole or refuses, naming the journal and leaving every file as
// it is; never half.
TEST_F(PowerCutFixture, DamagedJournalsAreRolledBackWholeOrRefused) {
    const Work work = [&](const Committed&) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        openIndexed(a, OpenMode::Shared);
        for (int k = 21; k <= 26; ++k) {
            if (!a.appendBlank()) throw std::runtime_error("append refused");
            a.fieldPut("NAME", xb::Value(nameOf(k)));
            a.unlock();
        }
    };
    make(20);
    const int writes = runWriter(work, {}).writes;
    const std::vector<std::string> files = {"T.DBF", kIndexes[0], kIndexes[1]};
    std::uint64_t rng = 0x2545F4914F6CDD1DULL;
    auto next = [&] {
        rng ^= rng << 13, rng ^= rng >> 7, rng ^= rng << 17;
        return rng;
    };
    int cases = 0, refused = 0;
    for (int n = 3; n <= writes; n += 5) {
        make(20);
        ASSERT_TRUE(runWriter(work, [n] { killAtWrite(n); }).killed);
        const std::string jnl = testsupport::readFile(dir.file("T.JNL"));
        if (jnl.compare(0, 7, "VEQJRNL") != 0) continue;  // no change under way
        std::map<std::string, std::string> before;
        for (const std::string& f : files) before[f] = testsupport::readFile(dir.file(f));
        for (int variant = 0; variant < 6; ++variant) {
            std::string damaged = jnl;
            const std::size_t at = 8 + next() % (jnl.size() / 16);  // mostly within what the change wrote
            if (variant % 3 == 0) damaged.resize(at);
            else if (variant % 3 == 1) std::fill(damaged.begin() + std::ptrdiff_t(at), damaged.end(), '\0');
            else damaged[at] = char(damaged[at] ^ (1 << (next() % 8)));
            for (const std::string& f : files) testsupport::writeFile(dir.file(f), before[f]);
            testsupport::writeFile(dir.file("T.JNL"), damaged);
            const std::string what = "killed at write " + std::to_string(n) + ", journal damaged at " + std::to_string(at) +
                                     " (variant " + std::to_string(variant) + ")";
            ++cases;
            try {
                dbf::Workspace ws;
                dbf::WorkArea& a = ws.select(1);
                openIndexed(a, OpenMode::Shared);
            } catch (const dbf::Error& e) {
                ++refused;
                EXPECT_NE(std::string(e.what()).find("T.JNL"), std::string::npos) << what << ": " << e.what();
                for (const std::string& f : files) EXPECT_EQ(testsupport::readFile(dir.file(f)), before[f]) << what << ": " << f;
                continue;
            }
            expectAgreement(readTable(table), what);
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(cases, 30);
    EXPECT_GT(refused, 0);
    std::printf("%d damaged journals, %d refused\n", cases, refused);
}

}  // namespace
}  // namespace crashtest
