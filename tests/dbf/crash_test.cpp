// A writer killed at its Nth write (journal, table, memo or index file, rename or cut),
// for every N the work makes: the next opener finds every committed record in the table
// and in every index, and the table and its indexes agree, as read by the independent
// walker and by reading the table file itself.
#include "crash_fixture.h"

#include <functional>
#include <map>
#include <stdexcept>

#include "dbf/fileops.h"
#include "dbf/restructure.h"

#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "ntx_walker.h"
#include "support/files.h"
#include "support/tempdir.h"
#include "support/scopedhook.h"
#include "xb/text.h"

namespace crashtest {
namespace {

// Shared appends, each locked and committed, splitting index pages on the way; and key
// changes of records already there.
TEST_F(CrashFixture, SharedAppendsAndKeyChanges) {
    killEverywhere([&] { make(20); },
                   [&](const auto& committed) {
                       dbf::Workspace ws;
                       dbf::WorkArea& a = ws.select(1);
                       openIndexed(a, OpenMode::Shared);
                       for (int k = 21; k <= 32; ++k) {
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
                   },
                   [&](const WriterRun& r, const std::vector<Record>& recs, const std::string& what) {
                       expectCommitted(r, recs, what);
                       EXPECT_LE(recs.size(), 21 + r.committed.size()) << what;
                   });
}

// Several records of a shared table replaced in one change: new ones appended, the old
// ones marked, with the lines kept locked meanwhile; killed anywhere, the next opener
// finds the old set whole or the new one whole.
TEST_F(CrashFixture, SharedChangeOfSeveralRecords) {
    std::set<std::string> before, after;
    for (int k = 1; k <= 20; ++k) before.insert(nameOf(k));
    after = before;
    for (int k = 3; k <= 8; ++k) after.erase(nameOf(k));
    for (int k = 21; k <= 40; ++k) after.insert(nameOf(k));
    killEverywhere([&] { make(20); },
                   [&](const auto& committed) {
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
                           for (int k = 21; k <= 40; ++k) {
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
}

// Several locked records of a shared table written as one change (one journal frame):
// killed anywhere, the next opener finds all of them old or all of them new.
TEST_F(CrashFixture, SeveralRecordsOfOneChangeChangeWholeOrNotAtAll) {
    std::set<std::string> before, after;
    for (int k = 1; k <= 20; ++k) before.insert(nameOf(k));
    for (int k = 1; k <= 20; ++k) after.insert(k >= 3 && k <= 12 ? "KEPT" + std::to_string(k) : nameOf(k));
    killEverywhere([&] { make(20); },
                   [&](const auto& committed) {
                       dbf::Workspace ws;
                       dbf::WorkArea& a = ws.select(1);
                       openIndexed(a, OpenMode::Shared);
                       a.setOrder(0);
                       std::vector<std::uint32_t> recnos;
                       for (std::uint32_t r = 3; r <= 12; ++r) {
                           a.goTo(r);
                           if (!a.lockAlso()) throw std::runtime_error("lock refused");
                           recnos.push_back(r);
                       }
                       {
                           dbf::TableChange change(a);
                           for (std::uint32_t r : recnos) {
                               a.goTo(r);
                               a.fieldPut("NAME", xb::Value("KEPT" + std::to_string(r)));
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
}

// A write that fails inside the change rolls the whole change back, and the area goes on
// from the table as it was.
TEST_F(CrashFixture, AFailedWriteRollsTheChangeBackAndTheAreaGoesOn) {
    static int left;
    for (int failAt = 1; failAt <= 40; failAt += 3) {
        make(20);
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(openIndexed(a, OpenMode::Shared));
            left = failAt;
            const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] {
                if (left > 0 && --left == 0) throw dbf::Error("T.DBF", "disk full");
            });
            bool failed = false;
            try {
                dbf::TableChange change(a);
                for (int k = 21; k <= 30; ++k) {
                    ASSERT_TRUE(a.appendBlank());
                    a.fieldPut("NAME", xb::Value(nameOf(k)));
                    a.fieldPut("CODE", xb::Value(codeOf(k)));
                }
                a.goTo(2);
                ASSERT_TRUE(a.lockAlso());
                a.deleteRecord();
            } catch (const dbf::Error&) {
                failed = true;
            }
            writeHook.restore();
            a.unlock();
            if (!failed) break;
            EXPECT_EQ(a.recCount(), 20u) << failAt;
            a.setOrder(1);
            EXPECT_FALSE(a.seek(xb::Value(nameOf(21)))) << failAt;
            EXPECT_TRUE(a.seek(xb::Value(nameOf(2)))) << failAt;
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("NAME", xb::Value(std::string("DANACH")));
            a.unlock();
            EXPECT_TRUE(a.seek(xb::Value(std::string("DANACH")))) << failAt;
        }
        std::vector<Record> recs = recoverAndRead(OpenMode::Shared);
        expectAgreement(recs, "failed at write " + std::to_string(failAt));
        ASSERT_EQ(recs.size(), 21u) << failAt;
        for (const Record& r : recs) EXPECT_FALSE(r.deleted) << failAt;
    }
}

// An exclusive opener's commit that fails at any of its writes (a full disk) is taken
// back: the opener reads the table as it was and goes on, its next commit brings nothing
// of the failed change, and neither does the next opener. Where the disk stays full, so
// that the rollback fails too, the opener makes no further change and the next opener
// rolls the failed one back.
TEST_F(CrashFixture, AFailedExclusiveCommitIsTakenBack) {
    static int left;
    static bool stays;  // every write after the first failing one fails too
    auto change = [](dbf::WorkArea& a) {
        for (int k = 21; k <= 30; ++k) {
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("NAME", xb::Value(nameOf(k)));
            a.fieldPut("CODE", xb::Value(codeOf(k)));
        }
        a.goTo(2);
        a.fieldPut("NAME", xb::Value(std::string("CHANGED")));
        a.goTo(3);
        a.deleteRecord();
    };
    int refused = 0;
    for (bool full : {false, true}) {
        for (int failAt = 1;; ++failAt) {
            const std::string what = std::string(full ? "disk full from write " : "failed at write ") + std::to_string(failAt);
            make(20);
            const std::string before = testsupport::readFile(table);
            bool failed = false, added = !full;
            {
                dbf::Workspace ws;
                dbf::WorkArea& a = ws.select(1);
                ASSERT_TRUE(openIndexed(a, OpenMode::Exclusive));
                change(a);
                left = failAt;
                stays = full;
                const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] {
                    if (left > 0 && --left == 0) {
                        left = stays ? 1 : 0;
                        throw dbf::Error("T.DBF", "disk full");
                    }
                });
                try {
                    a.commit();
                } catch (const dbf::Error&) {
                    failed = true;
                }
                writeHook.restore();
                if (failed) {
                    a.setOrder(1);
                    if (full) {
                        // Where the failed change reached the files, what it left there
                        // is not built on.
                        ASSERT_TRUE(a.appendBlank());
                        a.fieldPut("NAME", xb::Value(std::string("DANACH")));
                        try {
                            a.commit();
                            added = true;
                        } catch (const dbf::Error&) {
                            ++refused;
                        }
                    } else {
                        EXPECT_EQ(a.recCount(), 20u) << what;
                        EXPECT_FALSE(a.seek(xb::Value(nameOf(21)))) << what;
                        EXPECT_FALSE(a.seek(xb::Value(std::string("CHANGED")))) << what;
                        ASSERT_TRUE(a.seek(xb::Value(nameOf(2)))) << what;
                        ASSERT_TRUE(a.seek(xb::Value(nameOf(3)))) << what;
                        EXPECT_FALSE(a.deleted()) << what;
                        ASSERT_TRUE(a.appendBlank());
                        a.fieldPut("NAME", xb::Value(std::string("DANACH")));
                        a.commit();
                        EXPECT_TRUE(a.seek(xb::Value(std::string("DANACH")))) << what;
                    }
                }
                try {
                    a.close();
                } catch (const dbf::Error&) {
                    EXPECT_TRUE(full) << what;
                }
            }
            std::vector<Record> recs = recoverAndRead(OpenMode::Exclusive);
            expectAgreement(recs, what);
            if (!failed) {
                EXPECT_EQ(recs.size(), 30u) << what;
                break;  // the commit made fewer writes
            }
            ASSERT_EQ(recs.size(), added ? 21u : 20u) << what;
            for (std::size_t r = 0; r < 20; ++r) {
                EXPECT_EQ(recs[r].name, xb::padr(nameOf(int(r) + 1), 100)) << what;
                EXPECT_FALSE(recs[r].deleted) << what;
            }
            if (added) EXPECT_EQ(recs[20].name, xb::padr("DANACH", 100)) << what;
            else EXPECT_EQ(testsupport::readFile(table), before) << what;
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(refused, 0);
}

// A failure inside an exclusive opener's change scope takes the scope's writes back,
// whether they still waited in memory or a long change had put them out already (one
// frame for each record, so that the later frames lie past the journal's mapped first
// pages, written past the page cache, and are read back by this same process): the next
// commit brings none of them.
TEST_F(CrashFixture, AFailureInsideAnExclusiveChangeTakesItBack) {
    const std::size_t limit = dbf::testing::heldLimit;
    for (std::size_t held : {limit, std::size_t(1)}) {
        const std::string what = "held up to " + std::to_string(held);
        make(20);
        const std::string before = testsupport::readFile(table);
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(openIndexed(a, OpenMode::Exclusive));
            const testsupport::ScopedHook heldUpTo(dbf::testing::heldLimit, held);
            try {
                const dbf::TableChange change(a);
                for (int k = 21; k <= 30; ++k) {
                    ASSERT_TRUE(a.appendBlank());
                    a.fieldPut("NAME", xb::Value(nameOf(k)));
                    a.fieldPut("CODE", xb::Value(codeOf(k)));
                    a.commit();
                }
                for (std::uint32_t r = 1; r <= 20; ++r) {
                    a.goTo(r);
                    a.fieldPut("NAME", xb::Value(std::string("CHANGED")));
                    a.commit();
                }
                throw std::runtime_error("refused");
            } catch (const std::runtime_error&) {
            }
            heldUpTo.restore();
            EXPECT_EQ(a.recCount(), 20u) << what;
            a.setOrder(1);
            EXPECT_FALSE(a.seek(xb::Value(nameOf(21)))) << what;
            EXPECT_FALSE(a.seek(xb::Value(std::string("CHANGED")))) << what;
            a.commit();
        }
        std::vector<Record> recs = recoverAndRead(OpenMode::Exclusive);
        expectAgreement(recs, what);
        EXPECT_EQ(testsupport::readFile(table), before) << what;
    }
}

// Journals of earlier formats that a killed writer left (format 2: frames at 8-byte
// boundaries; format 3: at page boundaries, without what a change leaves) are rolled
// back by this version, by an exclusive opener and by a shared one.
TEST_F(CrashFixture, JournalsOfEarlierFormatsAreRolledBack) {
    const std::string fixtures = std::string(VEQ_FIXTURES) + "/journal/";
    for (const std::string format : {"packed", "paged"}) {
        const std::string before = testsupport::readFile(fixtures + format + "-before/T.DBF");
        for (const OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
            for (const char* f : {"T.DBF", "NAME.NTX", "CODE.NTX", "T.JNL"})
                std::filesystem::copy_file(fixtures + format + "-hot/" + f, dir.file(f),
                                           std::filesystem::copy_options::overwrite_existing);
            ASSERT_NE(testsupport::readFile(table), before) << format;
            const std::vector<Record> recs = recoverAndRead(mode);
            const std::string what = format + (mode == OpenMode::Shared ? ", shared" : ", exclusive");
            expectAgreement(recs, what);
            EXPECT_EQ(testsupport::readFile(table), before) << what;
        }
    }
}

// A journal the version before this one left (of this format, but naming no table after
// its header) is its table's by its only name, as that version took it: a change a killed
// writer left in it is rolled back by an exclusive opener and by a shared one, as one
// naming its table is.
TEST_F(CrashFixture, AJournalNamingNoTableAsTheVersionBeforeLeftItIsRolledBack) {
    const Work change = [&](const Committed&) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        openIndexed(a, OpenMode::Shared);
        a.goTo(3);
        if (!a.lockRecord()) throw std::runtime_error("lock refused");
        a.fieldPut("NAME", xb::Value(std::string("CHANGED")));
        a.unlock();
    };
    for (const bool named : {true, false}) {
        for (const OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
            const std::string what = std::string(named ? "naming its table" : "naming none") +
                                     (mode == OpenMode::Shared ? ", shared" : ", exclusive");
            // The writer killed at the first write after its record reached the table.
            std::string before;
            bool landed = false;
            for (int n = 1; n < 40 && !landed; ++n) {
                make(20);
                before = testsupport::readFile(table);
                const WriterRun r = runWriter(change, [n] { killAtWrite(n); });
                ASSERT_TRUE(r.killed) << what << ": the change ended before its record reached the table";
                landed = testsupport::readFile(table) != before;
            }
            ASSERT_TRUE(landed) << what;
            std::string journal = testsupport::readFile(dir.file("T.JNL"));
            const std::size_t at = journal.find("T.DBF");
            ASSERT_TRUE(at != std::string::npos && at < 512) << what << ": the journal names its table";
            if (!named) std::fill(journal.begin() + 64, journal.begin() + 512, '\0');
            testsupport::writeFile(dir.file("T.JNL"), journal);
            const std::vector<Record> recs = recoverAndRead(mode);
            expectAgreement(recs, what);
            EXPECT_EQ(testsupport::readFile(table), before) << what;
        }
    }
}

// A writer killed at any write of a change: the next opener keeps the change where its
// files are as the change leaves them (landed and synced, the done mark not yet written),
// and rolls it back where they are not: landed in part, or changed afterwards in one
// range or one file's size.
TEST_F(CrashFixture, ARecoveryKeepsAChangeWholeInTheFilesAndRollsBackAnyOther) {
    const Work work = [&](const Committed&) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        openIndexed(a, OpenMode::Shared);
        if (!a.appendBlank()) throw std::runtime_error("append refused");
        a.fieldPut("NAME", xb::Value(nameOf(21)));
        a.fieldPut("CODE", xb::Value(codeOf(21)));
        a.unlock();
    };
    const std::vector<std::string> files = {"T.DBF", "NAME.NTX", "CODE.NTX"};
    auto contents = [&] {
        std::vector<std::string> out;
        for (const std::string& f : files) out.push_back(testsupport::readFile(dir.file(f)));
        return out;
    };
    make(20);
    const std::string before = testsupport::readFile(table);
    const int writes = runWriter(work, {}).writes;
    const std::vector<std::string> after = contents();
    ASSERT_NE(after[0], before);
    // What was done to the files the change left whole, before the next opener.
    const std::pair<const char*, std::function<void()>> meddlings[] = {
        {"nothing", [] {}},
        {"a byte of the new record changed",
         [&] {
             std::string t = testsupport::readFile(table);
             t[before.size() - 1] = char(t[before.size() - 1] ^ 0x20);
             testsupport::writeFile(table, t);
         }},
        {"an index one byte longer",
         [&] { testsupport::writeFile(dir.file(files[2]), testsupport::readFile(dir.file(files[2])) + '\0'); }},
    };
    int kept = 0, rolledBack = 0;
    for (int n = 1; n <= writes; ++n) {
        for (const auto& [meddling, meddle] : meddlings) {
            make(20);
            ASSERT_TRUE(runWriter(work, [n] { killAtWrite(n); }).killed);
            if (testsupport::readFile(dir.file("T.JNL")).compare(0, 7, "VEQJRNL") != 0) continue;
            const bool whole = contents() == after, untouched = std::string(meddling) == "nothing";
            if (!whole && !untouched) continue;
            meddle();
            const bool keeps = whole && untouched;
            const std::string what = "killed at write " + std::to_string(n) + ", " + meddling;
            const std::vector<Record> recs = recoverAndRead(n % 2 ? OpenMode::Shared : OpenMode::Exclusive);
            expectAgreement(recs, what);
            if (keeps) {
                ++kept;
                EXPECT_EQ(contents(), after) << what;
            } else {
                ++rolledBack;
                EXPECT_EQ(testsupport::readFile(table), before) << what;
            }
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(rolledBack, 0);
}

// An exclusive opener's appends and changes, committed together: all or none.
TEST_F(CrashFixture, ExclusiveCommit) {
    killEverywhere([&] { make(40); },
                   [&](const auto& committed) {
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
                       // Whole rounds only.
                       EXPECT_TRUE(recs.size() == 40 || recs.size() == 70 || recs.size() == 100) << what << ": " << recs.size();
                   });
}

// A batch larger than the appends held back in memory (1 MB) is written in parts, and
// still committed whole or not at all.
TEST_F(CrashFixture, ALargeExclusiveBatchIsWholeOrNone) {
    killEverywhere([&] { make(40); },
                   [&](const Committed& committed) {
                       dbf::Workspace ws;
                       dbf::WorkArea& a = ws.select(1);
                       openIndexed(a, OpenMode::Exclusive);
                       for (int k = 41; k <= 12040; ++k) {
                           a.appendBlank();
                           a.fieldPut("NAME", xb::Value(nameOf(k)));
                           a.fieldPut("CODE", xb::Value(codeOf(k)));
                       }
                       a.commit();
                       committed(nameOf(12040));
                   },
                   [&](const WriterRun& r, const std::vector<Record>& recs, const std::string& what) {
                       expectCommitted(r, recs, what);
                       EXPECT_TRUE(recs.size() == 40 || recs.size() == 12040) << what << ": " << recs.size();
                   });
}

// An exclusive opener's change of records already there, each written twice (a field,
// later another field, some marked deleted), put out early in small parts between the
// two writes: the next opener finds every byte of every record as before, or the whole
// change.
TEST_F(CrashFixture, PartsOfRecordsChangedInOneExclusiveChangeAreWholeOrNone) {
    auto records = [](const std::vector<Record>& recs) {
        std::vector<std::string> out;
        for (const Record& r : recs) out.push_back((r.deleted ? "*" : " ") + r.name + r.code);
        return out;
    };
    std::vector<std::string> before, after;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 1; k <= 30; ++k) {
            std::string name = nameOf(k), code = codeOf(k);
            if (pass == 1 && k % 3 == 0) name[0] = 'Q';
            if (pass == 1) code = "C" + std::to_string(k);
            if (pass == 1 && k % 4 == 0) name = xb::padr(name, 99) + "Z";
            (pass ? after : before).push_back((pass && k % 5 == 0 ? "*" : " ") + xb::padr(name, 100) + xb::padr(code, 6));
        }
    killEverywhere([&] { make(30); },
                   [&](const Committed& committed) {
                       dbf::testing::heldLimit = 300;
                       dbf::Workspace ws;
                       dbf::WorkArea& a = ws.select(1);
                       openIndexed(a, OpenMode::Exclusive);
                       a.setOrder(0);
                       for (std::uint32_t k = 1; k <= 30; ++k) {
                           a.goTo(k);
                           std::string name = nameOf(int(k));
                           if (k % 3 == 0) name[0] = 'Q';
                           a.fieldPut("NAME", xb::Value(name));
                       }
                       for (std::uint32_t k = 1; k <= 30; ++k) {
                           a.goTo(k);
                           a.fieldPut("CODE", xb::Value("C" + std::to_string(k)));
                           if (k % 4 == 0) a.fieldPut("NAME", xb::Value(xb::padr(a.fieldGet("NAME").text(), 99) + "Z"));
                           if (k % 5 == 0) a.deleteRecord();
                       }
                       a.commit();
                       committed("all");
                   },
                   [&](const WriterRun& r, const std::vector<Record>& recs, const std::string& what) {
                       const std::vector<std::string> now = records(recs);
                       EXPECT_TRUE(now == before || now == after) << what;
                       if (!r.committed.empty()) { EXPECT_EQ(now, after) << what; }
                   });
}

// Pack, zap, reindex and the re-sort switch table and indexes together: the old table with its old
// indexes or the new one with indexes built for it.
TEST_F(CrashFixture, PackZapAndReindex) {
    using Bulk = void (dbf::WorkArea::*)();
    const std::pair<const char*, Bulk> kinds[] = {
        {"pack", &dbf::WorkArea::pack}, {"zap", &dbf::WorkArea::zap}, {"reindex", &dbf::WorkArea::reindex},
        {"sort", &dbf::WorkArea::sortInPlace}};
    for (const auto& [name, bulk] : kinds) {
        SCOPED_TRACE(name);
        killEverywhere([&] { make(30, 4); },
                       [&, bulk = bulk](const auto&) {
                           dbf::Workspace ws;
                           dbf::WorkArea& a = ws.select(1);
                           openIndexed(a, OpenMode::Exclusive);
                           (a.*bulk)();
                       },
                       [&](const WriterRun&, const std::vector<Record>& recs, const std::string& what) {
                           std::size_t deleted = std::count_if(recs.begin(), recs.end(), [](const Record& r) { return r.deleted; });
                           bool old = recs.size() == 30 && deleted == 7;
                           bool packed = recs.size() == 23 && deleted == 0;
                           bool zapped = recs.empty();
                           const bool rewritten = std::string(name) == "pack" || std::string(name) == "sort";
                           EXPECT_TRUE(old || (rewritten && packed) || (std::string(name) == "zap" && zapped))
                               << what << ": " << recs.size() << " records, " << deleted << " deleted";
                       });
        if (HasFatalFailure()) return;
    }
}

// A structure change (NAME cut to 40, a field added) switches table and indexes
// together: the old table with its old indexes, or the new one without the deleted
// records and with indexes built for its record numbers and key widths.
TEST_F(CrashFixture, StructureChange) {
    const dbf::Structure changed = {{"NAME", 'C', 40, 0}, {"CODE", 'C', 6, 0}, {"NOTE", 'C', 10, 0}};
    killEverywhere([&] { make(30, 4); },
                   [&](const auto&) {
                       dbf::Workspace ws;
                       dbf::WorkArea& a = ws.select(1);
                       openIndexed(a, OpenMode::Exclusive);
                       if (!dbf::changeStructure(a, changed, [](std::uint32_t n) { return n == 23; }))
                           throw std::runtime_error("refused");
                   },
                   [&](const WriterRun&, const std::vector<Record>& recs, const std::string& what) {
                       const std::string f = testsupport::readFile(table);
                       const std::uint16_t recLen = ntxtest::u16(f, 10);
                       std::size_t deleted = std::count_if(recs.begin(), recs.end(), [](const Record& r) { return r.deleted; });
                       bool old = recLen == 107 && recs.size() == 30 && deleted == 7;
                       bool changedWhole = recLen == 57 && recs.size() == 23 && deleted == 0;
                       EXPECT_TRUE(old || changedWhole) << what << ": " << recLen << " wide, " << recs.size()
                                                        << " records, " << deleted << " deleted";
                   });
}

// A journal a dead writer left belongs to its table: a table made anew in its place
// never gets the old bytes written into it.
TEST_F(CrashFixture, ANewTableOfTheNameIgnoresTheOldJournal) {
    make(20);
    WriterRun r = runWriter(
        [&](const Committed&) {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            a.open(table, "", OpenMode::Shared);
            a.goTo(3);
            if (!a.lockRecord()) throw std::runtime_error("lock refused");
            a.fieldPut("NAME", xb::Value(std::string("CHANGED")));
            a.unlock();
        },
        [] { killAtWrite(4); });  // after the journal's frame and count, at the record
    ASSERT_TRUE(r.killed);
    ASSERT_TRUE(std::filesystem::exists(dir.file("T.JNL")));
    dbf::Table::create(table, kLayout);
    EXPECT_FALSE(std::filesystem::exists(dir.file("T.JNL")));
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table, "", OpenMode::Shared));
    EXPECT_EQ(a.recCount(), 0u);
    EXPECT_EQ(testsupport::readFile(table).size(), 32u + 2 * 32 + 1 + 1);
}

// A writer with the table open while another process dies half way through a change:
// its next write rolls that change back first, so the files agree right after it, read
// without any further opener.
TEST_F(CrashFixture, AWriterAlreadyOpenRollsBackADeadWritersChange) {
    const Work other = [&](const Committed&) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        openIndexed(a, OpenMode::Shared);
        for (int k = 21; k <= 24; ++k) {
            if (!a.appendBlank()) throw std::runtime_error("append refused");
            a.fieldPut("NAME", xb::Value(nameOf(k)));
            a.fieldPut("CODE", xb::Value(codeOf(k)));
            a.unlock();
        }
    };
    make(20);
    // As many writes as with the table held open here (the last to close writes more).
    const int writes = [&] {
        dbf::Workspace ws;
        EXPECT_TRUE(ws.select(1).open(table, "", OpenMode::Shared));
        return runWriter(other, {}).writes;
    }();
    int rolledBack = 0;
    for (int n = 2; n <= writes; n += 3) {
        make(20);
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(openIndexed(a, OpenMode::Shared));
        a.goTop();
        ASSERT_TRUE(runWriter(other, [n] { killAtWrite(n); }).killed);
        const bool hot = testsupport::readFile(dir.file("T.JNL")).compare(0, 7, "VEQJRNL") == 0;
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("NAME", xb::Value(std::string("SURVIVOR")));
        a.fieldPut("CODE", xb::Value(std::string("S")));
        a.unlock();
        const std::string what = "the other writer killed at write " + std::to_string(n) + " of " + std::to_string(writes);
        const std::vector<Record> recs = readTable(table);
        expectAgreement(recs, what);
        EXPECT_TRUE(names(recs).count("SURVIVOR")) << what;
        if (HasFailure()) return;
        rolledBack += hot;
    }
    EXPECT_GT(rolledBack, 3);
}

// The check a backup script runs first: every journal under the folder whose table nobody
// holds is settled (the dead writer's change rolled back, the journal gone); a table in
// use is left alone.
TEST_F(CrashFixture, SettlingTheJournalsOfAFolder) {
    make(20);
    ASSERT_TRUE(runWriter(
                    [&](const Committed&) {
                        dbf::Workspace ws;
                        dbf::WorkArea& a = ws.select(1);
                        openIndexed(a, OpenMode::Shared);
                        a.appendBlank();
                        a.fieldPut("NAME", xb::Value(std::string("HALF")));
                        a.unlock();
                    },
                    [] { killAtWrite(9); })
                    .killed);
    ASSERT_TRUE(std::filesystem::exists(dir.file("T.JNL")));
    std::filesystem::create_directories(dir.file("sub"));
    dbf::Table::create(dir.file("sub/U.DBF"), kLayout);
    testsupport::writeFile(dir.file("sub/U.JNL"), "");
    dbf::Workspace ws;
    dbf::WorkArea& u = ws.select(1);
    ASSERT_TRUE(u.open(dir.file("sub/U.DBF"), "", OpenMode::Shared));
    const dbf::JournalCheck c = dbf::settleJournals(dir.path().string());
    EXPECT_EQ(c.settled, std::vector<std::string>{table});
    EXPECT_EQ(c.inUse, std::vector<std::string>{dir.file("sub/U.DBF")});
    EXPECT_TRUE(c.refused.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("T.JNL")));
    const std::vector<Record> recs = readTable(table);
    EXPECT_EQ(recs.size(), 20u);
    expectAgreement(recs, "settled");
}

// A journal of a change a killed writer left, its header made what no power cut leaves
// there (each write into the header lands whole or not at all): the magic of a later
// version, of no journal, or torn; a count slot torn, the file zeroed from within it or
// from either slot on (a slot lost as zeros leaves the frames of its change whole).
// Every open refuses it naming the journal, and so does the check of the folder; the
// table, its indexes and the journal stay as they are, for the version that can read it.
TEST_F(CrashFixture, AJournalOfAnUnknownFormatOrATornHeaderIsRefusedAndKept) {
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
    const std::vector<std::string> files = {"T.DBF", kIndexes[0], kIndexes[1]};
    std::map<std::string, std::string> left;
    std::string jnl;
    for (int n = 3; n < 60 && jnl.empty(); ++n) {
        make(20);
        ASSERT_TRUE(runWriter(work, [n] { killAtWrite(n); }).killed);
        const std::string j = testsupport::readFile(dir.file("T.JNL"));
        std::map<std::string, std::string> now;
        for (const std::string& f : files) now[f] = testsupport::readFile(dir.file(f));
        // A change that reached the table: its journal decides what the table becomes.
        if (j.compare(0, 8, "VEQJRNL4") == 0 && readTable(table).size() > 20) jnl = j, left = now;
    }
    ASSERT_FALSE(jnl.empty());
    auto put = [&](const std::function<void(std::string&)>& damage) {
        for (const std::string& f : files) testsupport::writeFile(dir.file(f), left.at(f));
        std::string j = jnl;
        damage(j);
        testsupport::writeFile(dir.file("T.JNL"), j);
        return j;
    };
    auto opening = [](std::string bytes) {
        return [bytes](std::string& j) { j.replace(0, bytes.size(), bytes); };
    };
    auto zeroedFrom = [](std::size_t at) {
        return [at](std::string& j) { std::fill(j.begin() + std::ptrdiff_t(at), j.end(), '\0'); };
    };
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* message;
    } refused[] = {
        {"format 5", opening("VEQJRNL5"), "later version"},
        {"format 9", opening("VEQJRNL9"), "later version"},
        {"format Z", opening("VEQJRNLZ"), "later version"},
        {"no magic", opening("NOJOURNL"), "no journal's"},
        {"magic torn", opening(std::string("VEQJRNL\0", 8)), "no journal's"},
        {"magic torn over zeros", opening(std::string("\0\0\0JRNL4", 8)), "no journal's"},
        {"a byte of the magic", opening("VEQ\x01"), "no journal's"},
        {"zeros from byte 39", zeroedFrom(39), "torn"},
        {"zeros from byte 20", zeroedFrom(20), "torn"},
        {"zeros from byte 8", zeroedFrom(8), "torn"},
        {"zeros from byte 32", zeroedFrom(32), "torn"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const std::string j = put(c.damage);
        for (const OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
            try {
                dbf::Workspace ws;
                dbf::WorkArea& a = ws.select(1);
                openIndexed(a, mode);
                ADD_FAILURE() << "opened";
            } catch (const dbf::Error& e) {
                EXPECT_NE(std::string(e.what()).find("T.JNL"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            }
        }
        const dbf::JournalCheck check = dbf::settleJournals(dir.path().string());
        EXPECT_TRUE(check.settled.empty());
        ASSERT_EQ(check.refused.size(), 1u);
        EXPECT_NE(check.refused[0].find("T.JNL"), std::string::npos) << check.refused[0];
        for (const std::string& f : files) EXPECT_EQ(testsupport::readFile(dir.file(f)), left.at(f)) << f;
        EXPECT_EQ(testsupport::readFile(dir.file("T.JNL")), j);
    }
    // The same journal as this version wrote it is read: the change is taken back.
    put([](std::string&) {});
    EXPECT_EQ(recoverAndRead(OpenMode::Shared).size(), 20u);
    expectAgreement(readTable(table), "rolled back");
}

// Ends the writer at its first write after it counted `frames` frames in its journal's
// header: the count lies in the page cache, and no overwrite the frame guards has begun.
class EndAfterCount : public dbf::testing::FileWatch {
public:
    explicit EndAfterCount(std::uint32_t frames) : frames_(frames) {}
    void write(int fd, std::uint64_t off, const void* bytes, std::size_t len) override {
        const auto* b = static_cast<const unsigned char*>(bytes);
        if ((off == 8 || off == 32) && len == 24 && ntxtest::u32(std::string(b + 8, b + 12), 0) >= frames_ &&
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).extension() == ".JNL")
            due_ = true;
    }
    void resize(int, std::uint64_t) override {}
    void synced(int) override {}
    bool due() const { return due_; }

private:
    std::uint32_t frames_;
    bool due_ = false;
};

// A long change counts its frames in two slots of the header, each count in the slot the
// count before is not in: a power cut may lose the count being written, even as zeros,
// and the slot beside still counts the frames before, whose overwrites began. So a
// journal whose newest count is zeros takes back every overwrite the frames before
// guarded: the table is as before the change, its indexes agreeing with it.
TEST_F(CrashFixture, ACountLostAsZerosLeavesTheCountBeforeInTheOtherSlot) {
    for (std::uint32_t frames : {2u, 3u}) {
        SCOPED_TRACE(std::to_string(frames) + " frames counted");
        make(20);
        const std::string before = testsupport::readFile(table);
        static EndAfterCount* ending;
        EndAfterCount end(frames);
        const WriterRun run = runWriter(
            [&](const Committed&) {
                dbf::Workspace ws;
                dbf::WorkArea& a = ws.select(1);
                if (!openIndexed(a, OpenMode::Exclusive)) throw std::runtime_error("not opened");
                const testsupport::ScopedHook heldUpTo(dbf::testing::heldLimit, std::size_t(1));
                const dbf::TableChange change(a);
                for (int k = 21; k <= 30; ++k) {
                    if (!a.appendBlank()) throw std::runtime_error("append refused");
                    a.fieldPut("NAME", xb::Value(nameOf(k)));
                    a.fieldPut("CODE", xb::Value(codeOf(k)));
                    a.commit();
                }
            },
            [&] {
                ending = &end;
                dbf::testing::watch = &end;
                dbf::testing::beforeWrite = [] {
                    if (ending->due()) ::kill(::getpid(), SIGKILL);
                };
            });
        ASSERT_TRUE(run.killed);
        // The newest count, lost as zeros.
        std::string j = testsupport::readFile(dir.file("T.JNL"));
        ASSERT_EQ(j.compare(0, 8, "VEQJRNL4"), 0);
        const std::size_t newest = ntxtest::u32(j, 8 + 8) >= ntxtest::u32(j, 32 + 8) ? 8 : 32;
        ASSERT_EQ(ntxtest::u32(j, newest + 8), frames);
        ASSERT_TRUE(testsupport::readFile(table) != before) << "the frames before began their overwrites";
        std::fill(j.begin() + std::ptrdiff_t(newest), j.begin() + std::ptrdiff_t(newest + 24), '\0');
        testsupport::writeFile(dir.file("T.JNL"), j);
        EXPECT_EQ(recoverAndRead(OpenMode::Exclusive).size(), 20u);
        EXPECT_TRUE(testsupport::readFile(table) == before) << "the table as before the change";
        expectAgreement(readTable(table), "taken back");
    }
}

}  // namespace
}  // namespace crashtest
