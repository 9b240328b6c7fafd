// Locks and shared changes between processes (fork) and between two areas of one process.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "dbf/filelock.h"
#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "ntx_walker.h"
#include "support/tables.h"
#include "support/tempdir.h"
#include "xb/codepage.h"
#include "xb/text.h"

namespace {

using dbf::OpenMode;
using testsupport::TempDir;

// Another workstation: a forked process that runs `body` and answers its exit code.
// step() and waitStep() pass the turn between the two through pipes.
class Station {
public:
    explicit Station(std::function<int(Station&)> body) {
        if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        // Each side keeps only its own ends, so that a side that ended is seen as such:
        // waitStep() then returns false instead of waiting on an end it holds itself.
        ::close(pid_ == 0 ? toChild_[1] : toChild_[0]);
        ::close(pid_ == 0 ? toParent_[0] : toParent_[1]);
        if (pid_ == 0) {
            child_ = true;
            int rc = 90;
            try {
                rc = body(*this);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "station: %s\n", e.what());
                rc = 91;
            }
            ::_exit(rc);
        }
    }
    ~Station() {
        if (pid_ > 0 && !finished_) finish();
    }
    // Tells the other side to go on.
    void step() {
        char c = 1;
        if (::write(child_ ? toParent_[1] : toChild_[1], &c, 1) != 1) std::abort();
    }
    // Waits until the other side called step(); false when it ended instead.
    bool waitStep() {
        char c;
        return ::read(child_ ? toChild_[0] : toParent_[0], &c, 1) == 1;
    }
    int finish() {
        finished_ = true;
        ::close(toChild_[1]);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        return WIFEXITED(st) ? WEXITSTATUS(st) : 100;
    }

private:
    int toChild_[2];
    int toParent_[2];
    pid_t pid_ = -1;
    bool child_ = false;
    bool finished_ = false;
};

struct Locks : ::testing::Test {
    TempDir dir;
    std::string table = dir.file("ARTIKEL.DBF");
    void SetUp() override {
        std::vector<testsupport::Row> rows;
        for (int i = 1; i <= 5; ++i) rows.push_back({xb::Value(""), xb::Value(i)});
        testsupport::makeTable(table, {{"ARTSCH", 'C', 15, 0}, {"NR", 'N', 6, 0}}, rows);
    }
};

TEST_F(Locks, ExclusiveAgainstSharedBetweenProcesses) {
    Station other([&](Station& s) {
        dbf::Workspace ws;
        if (!ws.select(1).open(table, "", OpenMode::Exclusive)) return 1;
        s.step();
        s.waitStep();
        ws.closeAll();
        if (!ws.select(1).open(table, "", OpenMode::Shared)) return 2;
        s.step();
        s.waitStep();
        return 0;
    });
    ASSERT_TRUE(other.waitStep());
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    EXPECT_FALSE(a.open(table, "", OpenMode::Shared));
    EXPECT_TRUE(a.netErr());
    EXPECT_FALSE(a.open(table, "", OpenMode::ReadOnly));
    EXPECT_FALSE(a.open(table, "", OpenMode::Exclusive));
    other.step();
    ASSERT_TRUE(other.waitStep());
    EXPECT_TRUE(a.open(table, "", OpenMode::Shared));  // both shared
    EXPECT_FALSE(a.netErr());
    EXPECT_FALSE(ws.select(2).open(table, "ART2", OpenMode::Exclusive));
    // Readers are never blocked: the data is readable while the other holds it shared.
    a.goTo(3);
    EXPECT_DOUBLE_EQ(a.fieldGet("NR").number(), 3);
    other.step();
    EXPECT_EQ(other.finish(), 0);
    a.close();
    EXPECT_TRUE(ws.select(2).open(table, "ART2", OpenMode::Exclusive));
}

// Every refused try is counted: how often workstations waited for each other.
TEST_F(Locks, TwoAreasOfOneProcessConflictLikeTwoProcesses) {
    const std::uint64_t refused = dbf::refusedLockTries();
    dbf::Workspace ws;
    ASSERT_TRUE(ws.area(1).open(table, "A1", OpenMode::Shared));
    EXPECT_FALSE(ws.area(2).open(table, "A2", OpenMode::Exclusive));
    ASSERT_TRUE(ws.area(2).open(table, "A2", OpenMode::Shared));
    ws.area(1).goTo(2);
    ws.area(2).goTo(2);
    ASSERT_TRUE(ws.area(1).lockRecord());
    EXPECT_FALSE(ws.area(2).lockRecord());
    EXPECT_FALSE(ws.area(2).lockTable());
    EXPECT_EQ(dbf::refusedLockTries() - refused, 3u);
    ws.area(1).fieldPut("NR", xb::Value(22));
    ws.area(1).unlock();
    ws.area(2).goTo(2);  // another opener's write is seen at the next read
    EXPECT_DOUBLE_EQ(ws.area(2).fieldGet("NR").number(), 22);
    EXPECT_TRUE(ws.area(2).lockRecord());
    ws.closeAll();
    ASSERT_TRUE(ws.area(1).open(table, "A1", OpenMode::Exclusive));
    EXPECT_FALSE(ws.area(2).open(table, "A2", OpenMode::Shared));
}

// A batch writes its records as one change, locking each in turn: each stays locked
// against the others until the change has committed, and is free after it.
TEST_F(Locks, ABatchKeepsTheRecordsItWroteLockedUntilItsChangeCommits) {
    dbf::Workspace ws;
    dbf::WorkArea& batch = ws.area(1);
    dbf::WorkArea& other = ws.area(2);
    ASSERT_TRUE(batch.open(table, "A1", OpenMode::Shared));
    ASSERT_TRUE(other.open(table, "A2", OpenMode::Shared));
    {
        dbf::TableChange change(batch);
        for (std::uint32_t r = 1; r <= 3; ++r) {
            batch.goTo(r);
            ASSERT_TRUE(batch.lockRecord());
            batch.fieldPut("NR", xb::Value(int(r) * 10));
            batch.unlock();
        }
        for (std::uint32_t r = 1; r <= 3; ++r) {
            other.goTo(r);
            EXPECT_FALSE(other.lockRecord()) << "record " << r << " written, its change not yet committed";
        }
        other.goTo(4);
        EXPECT_TRUE(other.lockRecord()) << "a record the batch never locked";
        other.unlock();
    }
    for (std::uint32_t r = 1; r <= 3; ++r) {
        other.goTo(r);
        ASSERT_TRUE(other.lockRecord()) << "record " << r << " after the commit";
        EXPECT_DOUBLE_EQ(other.fieldGet("NR").number(), r * 10.0);
        other.unlock();
    }
}

// However many records a change holds, here and there or side by side: each is locked
// against the others until the commit, every one is free after it but the records the
// area still holds; a change holding records in more runs than the kernel walks at ease
// holds ranges over the records it holds, the records between held with them until the
// commit (beside another opener it never takes the table lock: see below).
TEST(HeldLocks, EveryRecordOfAChangeHeldUntilItsCommitThenFreeButTheOneStillHeld) {
    struct Case {
        const char* name;
        std::uint32_t step, count;
        std::uint32_t otherHolds;  // the record the other opener locked before the change (0: none)
        bool tableLock;      // the change holds the table lock
        bool gapsHeld;       // the records between those it locked held with them
    };
    const Case cases[] = {
        {"1,500 side by side", 1, 1500, 0, false, false},
        {"1,200 here and there, another opener holding none", 2, 1200, 0, false, true},
        {"1,200 here and there, another opener holding one beyond them", 2, 1200, 2999, false, true},
        // The ranges split at the other's lock, which only a look for it finds.
        {"1,200 here and there, another opener holding one among them", 2, 1200, 1000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string table = dir.file("ARTIKEL.DBF");
        testsupport::makeTable(table, {{"NR", 'N', 6, 0}}, std::vector<testsupport::Row>(3000, {xb::Value(0)}));
        dbf::Workspace ws;
        dbf::WorkArea& batch = ws.area(1);
        dbf::WorkArea& other = ws.area(2);
        ASSERT_TRUE(batch.open(table, "A1", OpenMode::Shared));
        ASSERT_TRUE(other.open(table, "A2", OpenMode::Shared));
        if (c.otherHolds) {
            other.goTo(c.otherHolds);
            ASSERT_TRUE(other.lockRecord());
        }
        auto freeFor = [&other](std::uint32_t r) {
            other.goTo(r);
            const bool locked = other.lockAlso();
            if (locked) other.table().unlockRecord(r);
            return locked;
        };
        const std::uint32_t last = 1 + (c.count - 1) * c.step;
        {
            dbf::TableChange change(batch);
            for (std::uint32_t r = 1; r <= last; r += c.step) {
                batch.goTo(r);
                ASSERT_TRUE(batch.lockRecord()) << r;
                batch.fieldPut("NR", xb::Value(int(r)));
                batch.unlock();
            }
            batch.goTo(2997);
            ASSERT_TRUE(batch.lockAlso());  // two neighbours held past the change
            batch.goTo(2998);
            ASSERT_TRUE(batch.lockRecord());
            for (std::uint32_t r = 1; r <= last; r += c.step) ASSERT_FALSE(freeFor(r)) << "record " << r << " written";
            EXPECT_EQ(freeFor(2), c.step != 1 && !c.gapsHeld) << "a record between";
            // The stretch a change holding ranges took past the batch's last record is
            // given back when it locks one beyond (2997); the table lock stays.
            EXPECT_EQ(freeFor(last + 1), !c.tableLock) << "the record after the batch's last";
            EXPECT_EQ(freeFor(2990), !c.tableLock) << "a record the change never locked";
        }
        for (std::uint32_t r = 1; r <= 2996; ++r) ASSERT_TRUE(freeFor(r)) << "record " << r << " after the commit";
        EXPECT_FALSE(freeFor(2997)) << "a record the area still holds";
        EXPECT_FALSE(freeFor(2998)) << "a record the area still holds";
        EXPECT_TRUE(freeFor(3000));
        other.goTo(last);
        EXPECT_DOUBLE_EQ(other.fieldGet("NR").number(), last);
        batch.unlock();
        EXPECT_TRUE(freeFor(2997));
        EXPECT_TRUE(freeFor(2998));
    }
}

// A long change beside another workstation that has the table open, or opens it while
// the change runs, never holds the table lock: the other workstation locks the records
// past those the change holds and appends as it would without the change (its append
// written once the change has committed), and is refused the records the change wrote.
// Where nobody else has the table open, the change holds the table lock, and gives it up
// for a range over its records once another workstation opens the table.
TEST(HeldLocks, ALongChangeLeavesAnotherWorkstationTheRecordsPastItsOwnAndItsAppends) {
    struct Case {
        const char* name;
        bool opensFirst;  // the other workstation has the table open before the change
    };
    const Case cases[] = {{"open before the change", true}, {"opened while the change runs", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string table = dir.file("ARTIKEL.DBF");
        testsupport::makeTable(table, {{"NR", 'N', 6, 0}}, std::vector<testsupport::Row>(4000, {xb::Value(0)}));
        // The other workstation opens the table at its first turn; at its second it tries
        // records past the change's and two the change wrote, reserves an append, tells
        // the batch and writes the append (behind the change's commit). Its exit code:
        // 1 a record past the change's refused, 2 the append refused, 4 a record the
        // change wrote granted.
        Station other([&](Station& s) {
            if (!s.waitStep()) return 90;
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (!a.open(table, "", OpenMode::Shared)) return 91;
            s.step();
            if (!s.waitStep()) return 92;
            int rc = 0;
            for (std::uint32_t r = 3000; r <= 4000; ++r) {
                a.goTo(r);
                if (!a.lockAlso()) rc |= 1;
                else a.table().unlockRecord(r);
            }
            for (std::uint32_t r : {1u, 2599u}) {
                a.goTo(r);
                if (a.lockAlso()) rc |= 4;
            }
            a.unlock();
            const bool appended = a.appendBlank();
            if (!appended) rc |= 2;
            s.step();
            if (appended) {
                a.fieldPut("NR", xb::Value(4711));
                a.commit();
            }
            return rc;
        });
        dbf::Workspace ws;
        dbf::WorkArea& batch = ws.area(1);
        ASSERT_TRUE(batch.open(table, "", OpenMode::Shared));
        auto lockAndWrite = [&batch](std::uint32_t from, std::uint32_t to) {
            for (std::uint32_t r = from; r <= to; r += 2) {
                batch.goTo(r);
                ASSERT_TRUE(batch.lockRecord()) << r;
                batch.fieldPut("NR", xb::Value(int(r)));
                batch.unlock();
            }
        };
        if (c.opensFirst) {
            other.step();
            ASSERT_TRUE(other.waitStep()) << "the other workstation could not open the table";
        }
        {
            dbf::TableChange change(batch);
            // 1,200 records here and there: more runs than the kernel walks at ease.
            lockAndWrite(1, 2399);
            EXPECT_EQ(batch.table().tableLocked(), !c.opensFirst) << "the table lock where nobody else has it open";
            if (!c.opensFirst) {
                other.step();
                ASSERT_TRUE(other.waitStep()) << "the other workstation could not open the table";
            }
            lockAndWrite(2401, 2599);
            EXPECT_FALSE(batch.table().tableLocked()) << "another workstation has the table open";
            other.step();
            ASSERT_TRUE(other.waitStep()) << "the other workstation ended at its tries";
        }
        EXPECT_EQ(other.finish(), 0) << "1: a record past the change's refused, 2: the append refused, "
                                        "4: a record the change wrote granted";
        batch.table().refresh();
        ASSERT_EQ(batch.table().recCount(), 4001u);
        batch.goTo(4001);
        EXPECT_DOUBLE_EQ(batch.fieldGet("NR").number(), 4711);
        batch.goTo(2599);
        EXPECT_DOUBLE_EQ(batch.fieldGet("NR").number(), 2599);
    }
}

// A long change that took the table lock, where another workstation opens the table
// meanwhile, gives it way at its next look whatever it asks for, not only at new
// records: going on with the records it holds already, the other workstation gets the
// records past the change's and its own append (written behind the change's commit);
// going on appending, the change holds the range of its records instead of the table.
TEST(HeldLocks, ATableLockGivesWayToAnOpenerWhateverTheChangeLocksNext) {
    struct Case {
        const char* name;
        bool appends;  // the change goes on appending; else it locks its records again
    };
    for (const Case& c : {Case{"records held locked again", false}, Case{"records appended", true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string table = dir.file("ARTIKEL.DBF");
        testsupport::makeTable(table, {{"NR", 'N', 6, 0}}, std::vector<testsupport::Row>(4000, {xb::Value(0)}));
        // The other workstation opens the table at its first turn; at its second, beside
        // the change that appends nothing, it tries records past the change's and an
        // append (an append beside the other's would wait for its commit). Its exit code:
        // 1 a record refused, 2 the append refused.
        Station other([&](Station& s) {
            if (!s.waitStep()) return 90;
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (!a.open(table, "", OpenMode::Shared)) return 91;
            s.step();
            if (!s.waitStep()) return 92;
            int rc = 0;
            bool appended = false;
            if (!c.appends) {
                for (std::uint32_t r = 3000; r <= 3100; ++r) {
                    a.goTo(r);
                    if (!a.lockAlso()) rc |= 1;
                    else a.table().unlockRecord(r);
                }
                appended = a.appendBlank();
                if (!appended) rc |= 2;
            }
            s.step();
            if (appended) {
                a.fieldPut("NR", xb::Value(4711));
                a.commit();
            }
            return rc;
        });
        dbf::Workspace ws;
        dbf::WorkArea& batch = ws.area(1);
        ASSERT_TRUE(batch.open(table, "", OpenMode::Shared));
        {
            dbf::TableChange change(batch);
            for (std::uint32_t r = 1; r <= 2399; r += 2) {
                batch.goTo(r);
                ASSERT_TRUE(batch.lockRecord()) << r;
                batch.fieldPut("NR", xb::Value(int(r)));
                batch.unlock();
            }
            ASSERT_TRUE(batch.table().tableLocked()) << "nobody else has the table open";
            other.step();
            ASSERT_TRUE(other.waitStep()) << "the other workstation could not open the table";
            // A few requests only: the change looks at every one, not once in a while.
            for (int n = 0; n < 3; ++n) {
                if (c.appends) {
                    ASSERT_TRUE(batch.appendBlank()) << n;
                    batch.fieldPut("NR", xb::Value(5000 + n));
                } else {
                    batch.goTo(1 + 2 * static_cast<std::uint32_t>(n));
                    ASSERT_TRUE(batch.lockRecord()) << n;
                    batch.fieldPut("NR", xb::Value(-n));
                    batch.unlock();
                }
            }
            EXPECT_FALSE(batch.table().tableLocked()) << "another workstation has opened the table";
            other.step();
            ASSERT_TRUE(other.waitStep()) << "the other workstation ended at its tries";
        }
        EXPECT_EQ(other.finish(), 0) << "1: a record past the change's refused, 2: the append refused";
        batch.table().refresh();
        ASSERT_EQ(batch.table().recCount(), c.appends ? 4003u : 4001u);
        batch.goTo(batch.table().recCount());
        EXPECT_DOUBLE_EQ(batch.fieldGet("NR").number(), c.appends ? 5002 : 4711);
    }
}

// A batch holding ranges beside another workstation: what it locked ahead of its last
// record is given back as soon as it locks one past the stretch, and when it is refused a
// record, so that the other workstation, holding the record the batch wants next, gets a
// record of the stretch at once instead of each waiting for the other.
TEST(HeldLocks, AStretchLockedAheadIsGivenBackWhenTheChangeMovesOnOrIsRefused) {
    TempDir dir;
    const std::string table = dir.file("ARTIKEL.DBF");
    testsupport::makeTable(table, {{"NR", 'N', 6, 0}}, std::vector<testsupport::Row>(3200, {xb::Value(0)}));
    // The other workstation holds 3100; at each of two turns it tries records the batch
    // never locks, each given up at once, and ends where one is refused.
    Station other([&](Station& s) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(table, "", OpenMode::Shared)) return 1;
        a.goTo(3100);
        if (!a.lockRecord()) return 2;
        s.step();
        int turn = 0;
        while (s.waitStep()) {
            ++turn;
            const std::vector<std::uint32_t> tries = turn == 1 ? std::vector<std::uint32_t>{2402, 2448, 2449}
                                                                : std::vector<std::uint32_t>{3060, 3064};
            int got = 0;
            for (std::size_t i = 0; i < tries.size(); ++i) {
                a.goTo(tries[i]);
                if (!a.lockAlso()) continue;
                got |= 1 << i;
                a.table().unlockRecord(tries[i]);
            }
            if (turn == 1 && got != 7) return 20 + got;
            if (turn == 2) {
                a.unlock();  // 3100 given up: the batch goes on
                s.step();
                return got == 3 ? 0 : 10 + got;
            }
            s.step();
        }
        return 3;
    });
    ASSERT_TRUE(other.waitStep());
    dbf::Workspace ws;
    dbf::WorkArea& batch = ws.area(1);
    ASSERT_TRUE(batch.open(table, "", OpenMode::Shared));
    {
        dbf::TableChange change(batch);
        // 1,200 records here and there: more runs than the kernel walks at ease, the table
        // lock refused beside the other's, the records held in ranges.
        for (std::uint32_t r = 1; r <= 2399; r += 2) {
            batch.goTo(r);
            ASSERT_TRUE(batch.lockRecord()) << r;
            batch.unlock();
        }
        for (std::uint32_t r : {3001u, 3050u}) {
            batch.goTo(r);
            ASSERT_TRUE(batch.lockRecord()) << r;
            batch.unlock();
        }
        other.step();  // past 2399: nothing held there for the batch
        ASSERT_TRUE(other.waitStep()) << "the other workstation ended: a record past 2399 refused to it";
        batch.goTo(3100);
        EXPECT_FALSE(batch.lockRecord()) << "the record the other workstation holds";
        other.step();  // the batch refused: the stretch past 3050 given back
        ASSERT_TRUE(other.waitStep());
        batch.goTo(3100);
        EXPECT_TRUE(batch.lockRecord()) << "given up by the other workstation once it got its records";
        batch.unlock();
    }
    EXPECT_EQ(other.finish(), 0) << "10 + the records got of 3060 (1) and 3064 (2); 20 + those of 2402, 2448, 2449";
}

// A record appended to a shared table reaches the file at its first write, whole: until
// then another opener sees no record and can't lock the table under it.
TEST_F(Locks, AnAppendedRecordReachesTheFileWholeAtItsFirstWrite) {
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.area(1);
    dbf::WorkArea& other = ws.area(2);
    ASSERT_TRUE(a.open(table, "A1", OpenMode::Shared));
    ASSERT_TRUE(other.open(table, "A2", OpenMode::Shared));
    ASSERT_TRUE(a.appendBlank());
    a.fieldPut("ARTSCH", xb::Value("NEU"));
    EXPECT_EQ(other.recCount(), 5u) << "no blank record for the others to see";
    EXPECT_FALSE(other.lockTable()) << "the append to come keeps the table lock off";
    a.fieldPut("NR", xb::Value(6));
    a.unlock();
    ASSERT_EQ(other.recCount(), 6u);
    other.goTo(6);
    EXPECT_EQ(xb::rtrim(other.fieldGet("ARTSCH").text()), "NEU");
    EXPECT_DOUBLE_EQ(other.fieldGet("NR").number(), 6);
    EXPECT_TRUE(other.lockTable());
    EXPECT_FALSE(a.appendBlank()) << "the table lock held elsewhere refuses the append";
    EXPECT_TRUE(a.netErr());
}

TEST_F(Locks, RecordAndTableLocksBetweenProcesses) {
    Station other([&](Station& s) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(table)) return 1;
        a.goTo(2);
        if (!a.lockRecord()) return 2;
        s.step();
        s.waitStep();
        a.goTo(4);
        if (!a.lockRecord()) return 3;  // releases the lock on 2
        s.step();
        s.waitStep();
        a.unlock();
        if (!a.lockTable()) return 4;
        s.step();
        s.waitStep();
        return 0;
    });
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table));
    ASSERT_TRUE(other.waitStep());
    a.goTo(2);
    EXPECT_FALSE(a.lockRecord());
    a.goTo(3);
    EXPECT_TRUE(a.lockRecord());
    EXPECT_FALSE(a.lockTable());
    a.unlock();
    EXPECT_FALSE(a.lockTable());
    ASSERT_TRUE(a.appendBlank());  // a record lock elsewhere doesn't stop an append
    a.fieldPut("NR", xb::Value(6));
    a.unlock();
    other.step();
    ASSERT_TRUE(other.waitStep());
    a.goTo(2);
    EXPECT_TRUE(a.lockRecord());
    a.goTo(4);
    EXPECT_FALSE(a.lockRecord());
    a.unlock();
    other.step();
    ASSERT_TRUE(other.waitStep());
    // The whole table is locked elsewhere: no record lock, no append, but reading.
    a.goTo(1);
    EXPECT_FALSE(a.lockRecord());
    EXPECT_FALSE(a.appendBlank());
    EXPECT_TRUE(a.netErr());
    a.goTo(6);
    EXPECT_DOUBLE_EQ(a.fieldGet("NR").number(), 6);
    other.step();
    EXPECT_EQ(other.finish(), 0);
    EXPECT_TRUE(a.lockTable());
}

TEST_F(Locks, TwoProcessesAppendToAnIndexedTable) {
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        a.createIndex(dir.file("ARTIKEL.NTX"), "ARTSCH");
    }
    auto appender = [&](const char* prefix) {
        return [&, prefix](Station& s) {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (!a.open(table)) return 1;
            a.addIndex(dir.file("ARTIKEL.NTX"));
            s.waitStep();
            for (int i = 0; i < 1000; ++i) {
                if (!a.appendBlank()) return 2;
                a.fieldPut("ARTSCH", xb::Value(prefix + std::to_string(i)));
                a.unlock();
            }
            return 0;
        };
    };
    Station one(appender("A-"));
    Station two(appender("B-"));
    one.step();
    two.step();
    EXPECT_EQ(one.finish(), 0);
    EXPECT_EQ(two.finish(), 0);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table, "", OpenMode::ReadOnly));
    a.addIndex(dir.file("ARTIKEL.NTX"));
    EXPECT_EQ(a.recCount(), 2005u);
    EXPECT_EQ(a.keyCount(), 2005u);
    std::vector<bool> seen(2006, false);
    for (const char* prefix : {"A-", "B-"}) {
        for (int i = 0; i < 1000; ++i) {
            std::string key = prefix + std::to_string(i);
            ASSERT_TRUE(a.seek(xb::Value(key + " "))) << key;
            EXPECT_EQ(xb::Value(a.fieldGet("ARTSCH")).text().substr(0, key.size()), key);
            EXPECT_FALSE(seen[static_cast<std::size_t>(a.recno())]);
            seen[static_cast<std::size_t>(a.recno())] = true;
        }
    }
    // The pages themselves, read by an independent walker: sound, and every entry holds
    // its record's key.
    ntxtest::Walk w = ntxtest::walk(dir.file("ARTIKEL.NTX"), true);
    EXPECT_TRUE(w.problems.empty()) << (w.problems.empty() ? "" : w.problems.front());
    ASSERT_EQ(w.entries.size(), 2005u);
    for (const auto& [key, recno] : w.entries) {
        a.goTo(recno);
        ASSERT_EQ(key, xb::fromUtf8(a.fieldGet("ARTSCH").text(), xb::CodePage::CP850)) << recno;
    }
}

TEST_F(Locks, IndexChangesOfAnotherProcessAreSeen) {
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
        a.createIndex(dir.file("NR.NTX"), "NR");
    }
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table));
    a.addIndex(dir.file("NR.NTX"));
    EXPECT_FALSE(a.seek(xb::Value(77)));
    EXPECT_TRUE(a.seek(xb::Value(3)));
    Station other([&](Station&) {
        dbf::Workspace ws2;
        dbf::WorkArea& b = ws2.select(1);
        if (!b.open(table)) return 1;
        b.addIndex(dir.file("NR.NTX"));
        if (!b.seek(xb::Value(3)) || !b.lockRecord()) return 2;
        b.fieldPut("NR", xb::Value(33));
        if (!b.appendBlank()) return 3;
        b.fieldPut("NR", xb::Value(77));
        b.unlock();
        return 0;
    });
    EXPECT_EQ(other.finish(), 0);
    EXPECT_TRUE(a.seek(xb::Value(77)));
    EXPECT_EQ(a.recno(), 6);
    EXPECT_FALSE(a.seek(xb::Value(3)));
    EXPECT_TRUE(a.seek(xb::Value(33)));
    EXPECT_EQ(a.recno(), 3);
    EXPECT_DOUBLE_EQ(a.fieldGet("NR").number(), 33);
}

// A workstation of several threads killed while it holds a table open with its index:
// the table is free once the process is gone. (The kernel frees such a process's
// memory, and with it its mappings of the files, only after it was reaped; a mapping of
// the descriptor holding the locks would keep them a moment longer.)
TEST_F(Locks, AKilledProcessOfSeveralThreadsHoldsNoLockPastItsEnd) {
    {
        dbf::Workspace ws;
        ASSERT_TRUE(ws.select(1).open(table, "", OpenMode::Exclusive));
        ws.select(1).createIndex(dir.file("ARTIKEL.NTX"), "ARTSCH");
    }
    for (int round = 0; round < 20; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (!a.open(table, "", OpenMode::Shared)) ::_exit(1);
            a.addIndex(dir.file("ARTIKEL.NTX"));
            a.goTop();
            (void)a.fieldGet("NR");
            for (int i = 0; i < 8; ++i) std::thread([] { ::pause(); }).detach();
            char c = 1;
            if (::write(ready[1], &c, 1) != 1) ::_exit(2);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::kill(pid, SIGKILL);
        int st = 0;
        ::waitpid(pid, &st, 0);
        dbf::Workspace ws;
        EXPECT_TRUE(ws.select(1).open(table, "", OpenMode::Exclusive)) << "round " << round;
    }
}

// Its memory outlives a killed workstation where another process shares it (as a
// process of several threads may keep it a while after it was reaped): its open files
// are gone, and so must be its locks. The memory keeps the engine's mappings alive; each
// was made through a description of its own, which holds no lock.
TEST_F(Locks, AKilledProcessWhoseMemoryLivesOnHoldsNoLock) {
    {
        dbf::Workspace ws;
        ASSERT_TRUE(ws.select(1).open(table, "", OpenMode::Exclusive));
        ws.select(1).createIndex(dir.file("ARTIKEL.NTX"), "ARTSCH");
    }
    // `closed`: the process sharing the memory tells when it has closed its copies of
    // the files (their descriptions, and so their locks, are the killed process's too).
    int ready[2], closed[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(closed), 0);
    static int closedFd;
    closedFd = closed[1];
    const pid_t pid = ::fork();
    if (pid == 0) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(table, "", OpenMode::Shared)) ::_exit(1);
        a.addIndex(dir.file("ARTIKEL.NTX"));
        a.goTop();
        (void)a.fieldGet("NR");
        // A process sharing this one's memory and none of its files.
        constexpr std::size_t kStack = 64 * 1024;
        void* stack = ::mmap(nullptr, kStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (stack == MAP_FAILED) ::_exit(2);
        const pid_t sharer = ::clone(
            [](void*) -> int {
                const unsigned fd = static_cast<unsigned>(closedFd);
                if (fd > 0) ::syscall(SYS_close_range, 0u, fd - 1, 0u);
                ::syscall(SYS_close_range, fd + 1, ~0u, 0u);
                const char done = 1;
                ::syscall(SYS_write, fd, &done, 1);
                ::syscall(SYS_close, fd);
                for (;;) ::syscall(SYS_pause);
            },
            static_cast<char*>(stack) + kStack, CLONE_VM | SIGCHLD, nullptr);
        if (sharer < 0 || ::write(ready[1], &sharer, sizeof sharer) != sizeof sharer) ::_exit(3);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(closed[1]);
    pid_t sharer = 0;
    ASSERT_EQ(::read(ready[0], &sharer, sizeof sharer), ssize_t(sizeof sharer));
    ::close(ready[0]);
    char done = 0;
    ASSERT_EQ(::read(closed[0], &done, 1), 1);
    ::close(closed[0]);
    struct Ended {
        pid_t pid;
        ~Ended() { ::kill(pid, SIGKILL); }
    } sharerEnds{sharer};
    ::kill(pid, SIGKILL);
    int st = 0;
    ::waitpid(pid, &st, 0);
    ASSERT_EQ(::kill(sharer, 0), 0) << "the memory's other user still runs";
    dbf::Workspace ws;
    EXPECT_TRUE(ws.select(1).open(table, "", OpenMode::Exclusive)) << "a lock outlived the killed process";
}

// Closing a table that others still have open waits for none of their changes: only the
// last opener, which removes the journal, takes the change lock.
TEST_F(Locks, AClosingOpenerBesideOthersWaitsForNoChange) {
    Station other([&](Station& s) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(table, "", OpenMode::Shared)) return 1;
        s.waitStep();
        dbf::TableChange change(a);
        a.goTo(1);
        if (!a.lockRecord()) return 2;
        a.fieldPut("NR", xb::Value(11));
        s.step();
        s.waitStep();  // the change lock held until the parent has closed
        return 0;
    });
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table, "", OpenMode::Shared));
    a.goTo(2);
    ASSERT_TRUE(a.lockRecord());
    a.fieldPut("NR", xb::Value(22));  // a change of its own before: its journal is open
    a.unlock();
    other.step();
    ASSERT_TRUE(other.waitStep());
    auto closed = std::async(std::launch::async, [&a] { a.close(); });
    EXPECT_EQ(closed.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    other.step();
    closed.wait();
    EXPECT_EQ(other.finish(), 0);
}

}  // namespace
