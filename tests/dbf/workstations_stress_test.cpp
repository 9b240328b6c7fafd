// Several workstations on one indexed table with memos: four processes lock, change, append,
// delete, seek and skip at random (seeded), each logging every version it wrote. The
// table must then hold every append and every change, whole records, indexes that match
// the records exactly, and no record lock may ever have been held by two at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "dbf/filelock.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "ntx_walker.h"
#include "support/tempdir.h"

namespace {

// The stations' changes are about locks, not about surviving a power failure: without
// the syncs they run at the speed of the page cache (the simulated power failures test
// the syncs). Forked stations inherit the setting.
struct WorkstationsStress : ::testing::Test {
    void SetUp() override { dbf::setSyncedChanges(false); }
    void TearDown() override { dbf::setSyncedChanges(true); }
};

constexpr int stations = 4;
constexpr int opsPerStation = 3000;
constexpr std::uint32_t initialRecords = 150;

// One version of a record as its writer left it.
struct Version {
    std::string name;  // blank-padded to the field width
    long num = 0;
    bool deleted = false;
    bool operator==(const Version&) const = default;
};

std::string padName(const std::string& s) { return (s + std::string(10, ' ')).substr(0, 10); }

// The checksum a record carries of its other fields: a torn write breaks it.
long checksum(const std::string& name, long num, long ver) {
    std::uint64_t h = 1469598103934665603ULL;
    std::string s = padName(name) + "|" + std::to_string(num) + "|" + std::to_string(ver);
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return static_cast<long>(h % 1000000000ULL);
}

struct Paths {
    std::string table, byName, byNum;
    std::string log(int station) const { return table + ".station" + std::to_string(station); }
};

// The memo a version carries: of its own length and letter, one to three blocks long,
// so that a memo block given to two writers shows.
std::string memoFor(const std::string& name, long num, long ver) {
    return std::string(static_cast<std::size_t>(num % 1400), static_cast<char>('a' + ver % 26)) + padName(name);
}

void putValues(dbf::WorkArea& a, const std::string& name, long num, long ver) {
    a.fieldPut("TEXT", xb::Value(memoFor(name, num, ver)));
    a.fieldPut("NAME", xb::Value(name));
    a.fieldPut("NUM", xb::Value(static_cast<double>(num), 0));
    a.fieldPut("VER", xb::Value(static_cast<double>(ver), 0));
    a.fieldPut("CHK", xb::Value(static_cast<double>(checksum(name, num, ver)), 0));
}

long numField(const dbf::WorkArea& a, const char* name) { return std::lround(a.fieldGet(name).number()); }

// Whether the current record's checksum matches its fields.
bool whole(const dbf::WorkArea& a) {
    const std::string name = a.fieldGet("NAME").text();
    const long num = numField(a, "NUM"), ver = numField(a, "VER");
    return numField(a, "CHK") == checksum(name, num, ver) && a.fieldGet("TEXT").text() == memoFor(name, num, ver);
}

void makeTable(const Paths& p) {
    dbf::Table::create(p.table, {{"NAME", 'C', 10, 0},
                                 {"NUM", 'N', 8, 0},
                                 {"VER", 'N', 6, 0},
                                 {"OWNER", 'N', 2, 0},
                                 {"CHK", 'N', 10, 0},
                                 {"TEXT", 'M', 10, 0}});
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(p.table, "", dbf::OpenMode::Exclusive));
    std::mt19937 rng(7);
    for (std::uint32_t i = 0; i < initialRecords; ++i) {
        ASSERT_TRUE(a.appendBlank());
        putValues(a, "N" + std::to_string(100 + rng() % 300), static_cast<long>(rng() % 100000), 0);
        a.fieldPut("OWNER", xb::Value(0));
    }
    a.createIndex(p.byName, "NAME");
    a.createIndex(p.byNum, "NUM");
    a.close();
}

// One workstation's run. Every version it writes goes to its log as
// "V recno ver deleted num name"; appends also as "A recno"; a fault as "E text".
int station(const Paths& p, int id) {
    std::FILE* log = std::fopen(p.log(id).c_str(), "w");
    if (!log) return 2;
    auto fault = [&](const std::string& what) {
        std::fprintf(log, "E %s\n", what.c_str());
        std::fclose(log);
        return 1;
    };
    auto logVersion = [&](std::uint32_t r, long ver, bool del, long num, const std::string& name) {
        std::fprintf(log, "V %u %ld %d %ld %s\n", r, ver, del ? 1 : 0, num, name.c_str());
    };
    try {
        dbf::Workspace ws;
        ws.setHideDeleted(id % 2 == 0);  // some stations skip deleted records
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(p.table, "", dbf::OpenMode::Shared)) return fault("shared open refused");
        a.addIndex(p.byName);
        a.addIndex(p.byNum);
        std::mt19937 rng(1000 + id);
        auto newName = [&] { return padName("N" + std::to_string(100 + rng() % 300)); };
        for (int op = 0; op < opsPerStation; ++op) {
            unsigned kind = rng() % 40;
            if (kind == 39) {
                // Workstations open and close tables all the time, amid the others' appends.
                a.close();
                if (!a.open(p.table, "", dbf::OpenMode::Shared)) return fault("shared reopen refused");
                a.addIndex(p.byName);
                a.addIndex(p.byNum);
            } else if (kind < 1) {
                // The table lock: no record lock or append of anyone else meanwhile.
                // Others hold record locks most of the time: try a bounded while.
                bool locked = false;
                for (int tries = 0; tries < 200 && !(locked = a.lockTable()); ++tries) std::this_thread::yield();
                if (!locked) continue;
                // Three records in a row, as a replace over a stretch of the file walks.
                a.setOrder(0);
                std::uint32_t count = a.recCount();
                std::vector<std::uint32_t> touched;
                a.goTo(1 + rng() % (rng() % 2 ? 12 : count - 3));
                for (int i = 0; i < 3 && !a.eof(); ++i, a.skip(1)) {
                    std::uint32_t r = static_cast<std::uint32_t>(a.recno());
                    if (!whole(a)) return fault("record " + std::to_string(r) + " torn under the table lock");
                    if (numField(a, "OWNER") != 0)
                        return fault("record " + std::to_string(r) + " held by station " +
                                     std::to_string(numField(a, "OWNER")) + " under the table lock");
                    a.fieldPut("OWNER", xb::Value(id));
                    touched.push_back(r);
                }
                a.commit();
                std::this_thread::yield();
                if (a.recCount() != count) return fault("a record was appended under another's table lock");
                for (std::uint32_t r : touched) {
                    a.goTo(r);
                    if (numField(a, "OWNER") != id)
                        return fault("record " + std::to_string(r) + " taken over under the table lock");
                    long ver = numField(a, "VER") + 1;
                    std::string name = a.fieldGet("NAME").text();
                    long num = static_cast<long>(rng() % 100000);
                    putValues(a, name, num, ver);
                    a.fieldPut("OWNER", xb::Value(0));
                    logVersion(r, ver, a.deleted(), num, name);
                }
                a.unlock();
            } else if (kind < 16) {
                // Change (or delete, or recall) a random record under its lock.
                a.setOrder(0);
                std::uint32_t count = a.recCount();
                // Half of the changes go to a few busy records, where the locks meet.
                std::uint32_t r = 1 + rng() % (rng() % 2 ? 12 : count);
                a.goTo(r);
                if (a.eof()) return fault("record " + std::to_string(r) + " of " + std::to_string(count) + " not found");
                if (!a.lockRecord()) continue;
                if (id % 2 == 1 && r > 1 && rng() % 4 == 0) {
                    // A browse steps off the locked record and back onto it.
                    a.skip(-1);
                    a.skip(1);
                    if (a.recno() != r) return fault("stepping back and forth left record " + std::to_string(r));
                }
                if (!whole(a)) return fault("record " + std::to_string(r) + " torn when read under its lock");
                if (numField(a, "OWNER") != 0)
                    return fault("record " + std::to_string(r) + " locked while station " +
                                 std::to_string(numField(a, "OWNER")) + " holds it");
                a.fieldPut("OWNER", xb::Value(id));
                a.commit();
                std::this_thread::yield();
                a.skip(0);  // reads it again from the file
                if (numField(a, "OWNER") != id)
                    return fault("record " + std::to_string(r) + " taken over by station " +
                                 std::to_string(numField(a, "OWNER")) + " inside the lock");
                long ver = numField(a, "VER") + 1;
                unsigned what = rng() % 10;
                std::string name = what < 7 ? newName() : a.fieldGet("NAME").text();
                long num = what < 7 ? static_cast<long>(rng() % 100000) : numField(a, "NUM");
                putValues(a, name, num, ver);
                a.fieldPut("OWNER", xb::Value(0));
                bool del = a.deleted();
                if (what == 7 || what == 8) {
                    a.deleteRecord();
                    del = true;
                } else if (what == 9) {
                    a.recall();
                    del = false;
                }
                // As a browse does: the change is written when the pointer moves on,
                // still under the lock.
                if (rng() % 4 == 0) {
                    a.setOrder(1 + static_cast<int>(rng() % 2));
                    a.skip(rng() % 2 ? 1 : -1);
                }
                a.unlock();
                logVersion(r, ver, del, num, name);
            } else if (kind < 24) {
                if (!a.appendBlank()) continue;
                std::uint32_t r = static_cast<std::uint32_t>(a.recno());
                std::string name = newName();
                long num = static_cast<long>(rng() % 100000);
                putValues(a, name, num, 0);
                a.fieldPut("OWNER", xb::Value(0));
                a.unlock();
                std::fprintf(log, "A %u\n", r);
                logVersion(r, 0, false, num, name);
            } else if (kind < 32) {
                // Seek a name or a number; what it finds was written by someone at some time.
                bool byName = rng() % 2;
                a.setOrder(byName ? 1 : 2);
                xb::Value key = byName ? xb::Value(newName().substr(0, 3 + rng() % 2))
                                       : xb::Value(static_cast<double>(rng() % 100000), 0);
                if (a.seek(key) && a.eof()) return fault("seek found a key but stands at eof");
            } else {
                // Walk a stretch of one order (or of the file).
                int order = static_cast<int>(rng() % 3);
                a.setOrder(order);
                if (order == 0 && rng() % 2) a.goTo(a.recCount() - 5);  // across others' appends
                else if (order != 2 || rng() % 2) a.goTop();
                else a.seek(xb::Value(static_cast<double>(rng() % 100000), 0), true);
                for (int i = 0; i < 15 && !a.eof(); ++i) a.skip(1);
            }
        }
        ws.closeAll();
    } catch (const std::exception& e) {
        return fault(std::string("exception: ") + e.what());
    }
    std::fclose(log);
    return 0;
}

// Waits for a child at most until `deadline`, then kills it; answers its exit code (-1
// for a killed or crashed child).
int waitBounded(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Record {
    std::uint32_t recno;
    std::string name;
    long num;
};

TEST_F(WorkstationsStress, FourStationsKeepTableAndIndexesSound) {
    testsupport::TempDir dir;
    Paths p{dir.file("STRESS.DBF"), dir.file("BYNAME.NTX"), dir.file("BYNUM.NTX")};
    makeTable(p);
    // Record -> version -> what was written; the initial records are version 0.
    std::map<std::uint32_t, std::map<long, Version>> versions;
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(p.table, "", dbf::OpenMode::ReadOnly));
        for (std::uint32_t r = 1; r <= initialRecords; ++r) {
            a.goTo(r);
            versions[r][0] = {a.fieldGet("NAME").text(), numField(a, "NUM"), false};
        }
    }

    std::fflush(nullptr);
    std::vector<pid_t> pids;
    for (int id = 1; id <= stations; ++id) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) std::_Exit(station(p, id));
        pids.push_back(pid);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<int> codes;
    for (pid_t pid : pids) codes.push_back(waitBounded(pid, deadline));

    std::set<std::uint32_t> appended;
    for (int id = 1; id <= stations; ++id) {
        std::ifstream in(p.log(id));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            char tag = 0;
            ls >> tag;
            if (tag == 'E') {
                ADD_FAILURE() << "station " << id << ": " << line.substr(2);
            } else if (tag == 'A') {
                std::uint32_t r = 0;
                ls >> r;
                EXPECT_TRUE(appended.insert(r).second) << "record " << r << " appended twice";
            } else if (tag == 'V') {
                std::uint32_t r = 0;
                long ver = 0;
                int del = 0;
                Version v;
                ls >> r >> ver >> del >> v.num;
                ls.get();
                std::getline(ls, v.name);
                v.deleted = del != 0;
                EXPECT_TRUE(versions[r].emplace(ver, v).second)
                    << "record " << r << " version " << ver << " written twice";
            }
        }
        EXPECT_EQ(codes[id - 1], 0) << "station " << id;
    }

    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(p.table, "", dbf::OpenMode::Shared));
    const std::uint32_t count = a.recCount();
    ASSERT_EQ(count, initialRecords + appended.size()) << "appends lost or counted twice";
    if (!appended.empty()) {
        EXPECT_EQ(*appended.begin(), initialRecords + 1);
        EXPECT_EQ(*appended.rbegin(), count);
    }

    std::vector<Record> records;
    for (std::uint32_t r = 1; r <= count; ++r) {
        a.goTo(r);
        ASSERT_FALSE(a.eof()) << r;
        Record rec{r, a.fieldGet("NAME").text(), numField(a, "NUM")};
        records.push_back(rec);
        EXPECT_TRUE(whole(a)) << "record " << r << " is torn";
        EXPECT_EQ(numField(a, "OWNER"), 0) << "record " << r << " still carries a lock holder";
        long ver = numField(a, "VER");
        const auto& vs = versions[r];
        // Versions 0..ver, each written once: no change was lost or made from a stale copy.
        ASSERT_EQ(static_cast<long>(vs.size()), ver + 1) << "record " << r << " lost a change";
        ASSERT_EQ(vs.rbegin()->first, ver) << "record " << r;
        EXPECT_EQ(vs.rbegin()->second, (Version{rec.name, rec.num, a.deleted()}))
            << "record " << r << " is not its last written version";
    }

    // Each index holds exactly one entry per record, in the order of its current key.
    auto expectOrder = [&](int order, const std::string& file, auto less) {
        std::vector<Record> want = records;
        std::stable_sort(want.begin(), want.end(), less);
        std::vector<std::uint32_t> wantRecnos, got;
        for (const Record& r : want) wantRecnos.push_back(r.recno);
        a.setOrder(order);
        a.goTop();
        for (std::uint32_t n = 0; !a.eof() && n <= count + 1; ++n) {
            got.push_back(static_cast<std::uint32_t>(a.recno()));
            a.skip(1);
        }
        EXPECT_EQ(got, wantRecnos) << file;
        EXPECT_EQ(a.keyCount(), count) << file;
        ntxtest::Walk w = ntxtest::walk(file, true);
        EXPECT_EQ(w.problems, std::vector<std::string>{}) << file;
    };
    a.addIndex(p.byName);
    a.addIndex(p.byNum);
    expectOrder(1, p.byName, [](const Record& x, const Record& y) { return x.name < y.name; });
    expectOrder(2, p.byNum, [](const Record& x, const Record& y) { return x.num < y.num; });
}

// Opening a table while another workstation appends: the open reads the header's count
// and the file's size, and an append between the two must not look like damage.
TEST_F(WorkstationsStress, OpenAmidAnothersAppends) {
    testsupport::TempDir dir;
    Paths p{dir.file("STRESS.DBF"), dir.file("BYNAME.NTX"), dir.file("BYNUM.NTX")};
    makeTable(p);
    std::fflush(nullptr);
    pid_t appender = ::fork();
    ASSERT_GE(appender, 0);
    if (appender == 0) {
        int rc = 0;
        try {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (!a.open(p.table, "", dbf::OpenMode::Shared)) std::_Exit(2);
            for (int i = 0; i < 20000 && rc == 0; ++i) {
                if (!a.appendBlank()) rc = 3;
                a.unlock();
            }
        } catch (...) {
            rc = 4;
        }
        std::_Exit(rc);
    }
    std::string error;
    int status = 0;
    pid_t ended = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (error.empty() && (ended = ::waitpid(appender, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        try {
            dbf::Workspace ws;
            ws.select(1).open(p.table, "", dbf::OpenMode::ReadOnly);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    int code = ended == appender ? (WIFEXITED(status) ? WEXITSTATUS(status) : -1) : waitBounded(appender, deadline);
    EXPECT_EQ(error, "");
    EXPECT_EQ(code, 0) << "the appender";
}

// A scan reads ahead in blocks; what another workstation changed after that must not
// be served from the block once this one holds the lock (it would write the old record
// back over the other's change).
TEST_F(WorkstationsStress, LockedRecordsAreNotReadFromAnOldScan) {
    testsupport::TempDir dir;
    Paths p{dir.file("STRESS.DBF"), dir.file("BYNAME.NTX"), dir.file("BYNUM.NTX")};
    makeTable(p);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(p.table, "", dbf::OpenMode::Shared));
    auto scanThenOtherChanges = [&](std::uint32_t recno, const char* name) {
        for (a.goTop(); !a.eof(); a.skip(1)) {
        }
        std::fflush(nullptr);
        pid_t other = ::fork();
        if (other == 0) {
            int rc = 1;
            try {
                dbf::Workspace ows;
                dbf::WorkArea& o = ows.select(1);
                if (o.open(p.table, "", dbf::OpenMode::Shared)) {
                    o.goTo(recno);
                    if (o.lockRecord()) {
                        o.fieldPut("NAME", xb::Value(name));
                        o.unlock();
                        rc = 0;
                    }
                }
            } catch (...) {
            }
            std::_Exit(rc);
        }
        return other > 0 && waitBounded(other, std::chrono::steady_clock::now() + std::chrono::seconds(20)) == 0;
    };
    // Under a record lock, stepping off the record and back onto it.
    ASSERT_TRUE(scanThenOtherChanges(3, "OTHER3"));
    a.goTo(3);
    ASSERT_TRUE(a.lockRecord());
    a.skip(-1);
    a.skip(1);
    ASSERT_EQ(a.recno(), 3);
    EXPECT_EQ(a.fieldGet("NAME").text(), padName("OTHER3"));
    a.unlock();
    // Under the table lock, walking on from a record.
    ASSERT_TRUE(scanThenOtherChanges(2, "OTHER2"));
    a.goTo(1);
    ASSERT_TRUE(a.lockTable());
    a.skip(1);
    EXPECT_EQ(a.fieldGet("NAME").text(), padName("OTHER2"));
    a.unlock();
}

}  // namespace
