// A writer killed at its Nth write (journal, table, memo or index file, rename or cut),
// for every N the work makes: the next opener finds every committed record in the table
// and in every index, and the table and its indexes agree, as read by the independent
// walker and by reading the table file itself.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "dbf/filelock.h"
#include "dbf/restructure.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "ntx_walker.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

using dbf::OpenMode;

// NAME is 100 wide: eight keys a page, so that appends split pages at every few keys.
const dbf::Structure kLayout = {{"NAME", 'C', 100, 0}, {"CODE", 'C', 6, 0}};
const char* const kIndexes[] = {"NAME.NTX", "CODE.NTX"};

std::string nameOf(int k) { return "R" + std::to_string(k * 7919 % 1000); }
std::string codeOf(int k) { return std::to_string(k % 13); }

struct Record {
    bool deleted;
    std::string name, code;  // as stored, blank-padded
};

// The records as the table file holds them, read without the engine.
std::vector<Record> readTable(const std::string& path) {
    std::string f = testsupport::readFile(path);
    std::uint32_t count = ntxtest::u32(f, 4), headerLen = ntxtest::u16(f, 8), recLen = ntxtest::u16(f, 10);
    // Where NAME and CODE lie, from the field descriptors: a structure change moves them.
    std::size_t nameAt = 0, nameLen = 0, codeAt = 0, codeLen = 0;
    for (std::size_t d = 32, at = 1; d + 32 <= headerLen && f[d] != '\r'; d += 32) {
        const std::size_t len = static_cast<unsigned char>(f[d + 16]);
        if (f.compare(d, 5, std::string("NAME\0", 5)) == 0) nameAt = at, nameLen = len;
        if (f.compare(d, 5, std::string("CODE\0", 5)) == 0) codeAt = at, codeLen = len;
        at += len;
    }
    std::vector<Record> out;
    for (std::uint32_t r = 0; r < count; ++r) {
        std::size_t at = headerLen + std::size_t(r) * recLen;
        if (at + recLen > f.size()) break;
        out.push_back({f[at] == '*', f.substr(at + nameAt, nameLen), f.substr(at + codeAt, codeLen)});
    }
    return out;
}

std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// A writer in a child process; `committed` gets a line for each change it committed.
struct WriterRun {
    bool killed = false;
    int writes = 0;  // writes made when not killed
    std::vector<std::string> committed;
};

WriterRun runWriter(const std::function<void(const std::function<void(const std::string&)>&)>& work, int killAt) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        static int left;
        static int made;
        left = killAt;
        made = 0;
        dbf::testing::beforeWrite = [] {
            ++made;
            if (left > 0 && --left == 0) ::kill(::getpid(), SIGKILL);
        };
        int rc = 0;
        try {
            work([&](const std::string& line) {
                std::string l = line + "\n";
                if (::write(fds[1], l.data(), l.size()) != ssize_t(l.size())) std::_Exit(90);
            });
        } catch (const std::exception& e) {
            std::fprintf(stderr, "writer: %s\n", e.what());
            rc = 1;
        }
        std::string tail = "#writes " + std::to_string(made) + "\n";
        if (::write(fds[1], tail.data(), tail.size()) != ssize_t(tail.size())) std::_Exit(91);
        std::_Exit(rc);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    WriterRun r;
    r.killed = WIFSIGNALED(status);
    if (!r.killed && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) throw std::runtime_error("writer failed");
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t nl = out.find('\n', at);
        std::string line = out.substr(at, nl - at);
        at = nl + 1;
        if (line.rfind("#writes ", 0) == 0) r.writes = std::stoi(line.substr(8));
        else r.committed.push_back(line);
    }
    return r;
}

struct CrashFixture : ::testing::Test {
    testsupport::TempDir dir;
    std::string table = dir.file("T.DBF");

    // A table of `n` records with both indexes, in an empty folder.
    void make(int n, int deletedEvery = 0) {
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        dbf::Table::create(table, kLayout);
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        for (int k = 1; k <= n; ++k) {
            a.appendBlank();
            a.fieldPut("NAME", xb::Value(nameOf(k)));
            a.fieldPut("CODE", xb::Value(codeOf(k)));
            if (deletedEvery && k % deletedEvery == 0) a.deleteRecord();
        }
        a.createIndex(dir.file(kIndexes[1]), "CODE");
        a.createIndex(dir.file(kIndexes[0]), "NAME");
        a.close();
    }

    // The next opener (which rolls back what the killed writer left) closes again;
    // then the files are read without the engine.
    // An exclusive opener also removes the work files the killed writer left.
    std::vector<Record> recoverAndRead(OpenMode mode) {
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            EXPECT_TRUE(a.open(table, "", mode));
            for (const char* ix : kIndexes) a.addIndex(dir.file(ix));
        }
        if (mode == OpenMode::Exclusive)
            for (auto& e : std::filesystem::directory_iterator(dir.path()))
                EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path() << " left behind";
        return readTable(table);
    }

    // Table and indexes agree: each index holds exactly one key per record, the key of
    // what the record holds.
    void expectAgreement(const std::vector<Record>& recs, const std::string& what) {
        for (int i = 0; i < 2; ++i) {
            ntxtest::Walk w = ntxtest::walk(dir.file(kIndexes[i]), true);
            ASSERT_EQ(w.problems, std::vector<std::string>{}) << what << " " << kIndexes[i];
            std::multiset<std::pair<std::string, std::uint32_t>> want, got(w.entries.begin(), w.entries.end());
            for (std::size_t r = 0; r < recs.size(); ++r)
                want.emplace(i == 0 ? recs[r].name : recs[r].code, std::uint32_t(r + 1));
            ASSERT_EQ(got, want) << what << " " << kIndexes[i];
        }
    }

    // Every N the work makes when not killed.
    void killEverywhere(const std::function<void()>& reset,
                        const std::function<void(const std::function<void(const std::string&)>&)>& work,
                        const std::function<void(const WriterRun&, const std::vector<Record>&, const std::string&)>& check) {
        reset();
        WriterRun full = runWriter(work, 0);
        ASSERT_FALSE(full.killed);
        ASSERT_GT(full.writes, 0);
        // Every write with VEQ_CRASH_EVERY set (a long run), else a sample of them.
        int step = std::getenv("VEQ_CRASH_EVERY") ? 1 : std::max(1, full.writes / 60);
        for (int n = 1; n <= full.writes; n += step) {
            reset();
            WriterRun r = runWriter(work, n);
            std::string what = "killed at write " + std::to_string(n) + " of " + std::to_string(full.writes);
            ASSERT_TRUE(r.killed) << what;
            std::vector<Record> recs = recoverAndRead(n % 2 ? OpenMode::Shared : OpenMode::Exclusive);
            expectAgreement(recs, what);
            check(r, recs, what);
            if (HasFatalFailure()) return;
        }
    }
};

std::set<std::string> names(const std::vector<Record>& recs) {
    std::set<std::string> out;
    for (const Record& r : recs) out.insert(r.name.substr(0, r.name.find_last_not_of(' ') + 1));
    return out;
}

void expectCommitted(const WriterRun& r, const std::vector<Record>& recs, const std::string& what) {
    std::set<std::string> have = names(recs);
    for (const std::string& c : r.committed) EXPECT_TRUE(have.count(c)) << what << ": committed " << c << " is missing";
}

// Shared appends, each locked and committed, splitting index pages on the way; and key
// changes of records already there.
TEST_F(CrashFixture, SharedAppendsAndKeyChanges) {
    killEverywhere([&] { make(20); },
                   [&](const auto& committed) {
                       dbf::Workspace ws;
                       dbf::WorkArea& a = ws.select(1);
                       a.open(table, "", OpenMode::Shared);
                       for (const char* ix : kIndexes) a.addIndex(dir.file(ix));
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
                       a.open(table, "", OpenMode::Shared);
                       for (const char* ix : kIndexes) a.addIndex(dir.file(ix));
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
                       if (!r.committed.empty()) EXPECT_EQ(live, after) << what;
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
            ASSERT_TRUE(a.open(table, "", OpenMode::Shared));
            for (const char* ix : kIndexes) a.addIndex(dir.file(ix));
            left = failAt;
            dbf::testing::beforeWrite = [] {
                if (left > 0 && --left == 0) throw dbf::Error("T.DBF", "disk full");
            };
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
            dbf::testing::beforeWrite = nullptr;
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

// An exclusive opener's appends and changes, committed together: all or none.
TEST_F(CrashFixture, ExclusiveCommit) {
    killEverywhere([&] { make(40); },
                   [&](const auto& committed) {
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
                       // Whole rounds only.
                       EXPECT_TRUE(recs.size() == 40 || recs.size() == 70 || recs.size() == 100) << what << ": " << recs.size();
                   });
}

// Pack, zap and reindex switch table and indexes together: the old table with its old
// indexes or the new one with indexes built for it.
TEST_F(CrashFixture, PackZapAndReindex) {
    using Bulk = void (dbf::WorkArea::*)();
    const std::pair<const char*, Bulk> kinds[] = {
        {"pack", &dbf::WorkArea::pack}, {"zap", &dbf::WorkArea::zap}, {"reindex", &dbf::WorkArea::reindex}};
    for (const auto& [name, bulk] : kinds) {
        SCOPED_TRACE(name);
        killEverywhere([&] { make(30, 4); },
                       [&, bulk = bulk](const auto&) {
                           dbf::Workspace ws;
                           dbf::WorkArea& a = ws.select(1);
                           a.open(table, "", OpenMode::Exclusive);
                           for (const char* ix : kIndexes) a.addIndex(dir.file(ix));
                           (a.*bulk)();
                       },
                       [&](const WriterRun&, const std::vector<Record>& recs, const std::string& what) {
                           std::size_t deleted = std::count_if(recs.begin(), recs.end(), [](const Record& r) { return r.deleted; });
                           bool old = recs.size() == 30 && deleted == 7;
                           bool packed = recs.size() == 23 && deleted == 0;
                           bool zapped = recs.empty();
                           EXPECT_TRUE(old || (std::string(name) == "pack" && packed) || (std::string(name) == "zap" && zapped))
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
                       a.open(table, "", OpenMode::Exclusive);
                       for (const char* ix : kIndexes) a.addIndex(dir.file(ix));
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
        [&](const auto&) {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            a.open(table, "", OpenMode::Shared);
            a.goTo(3);
            if (!a.lockRecord()) throw std::runtime_error("lock refused");
            a.fieldPut("NAME", xb::Value(std::string("CHANGED")));
            a.unlock();
        },
        2);  // after the journal, at the record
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

}  // namespace
