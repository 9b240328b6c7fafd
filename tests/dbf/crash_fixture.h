#pragma once
// Writers in child processes that end half way (killed, or cut off by a simulated power
// failure), and the checks of what the next opener finds: every committed record in the
// table and in every index, and the table and its indexes agreeing, as read by the
// independent walker and by reading the table file itself.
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
#include "dbf/workspace.h"
#include "os/syncs.h"
#include "ntx_walker.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace crashtest {

using dbf::OpenMode;

// NAME is 100 wide: eight keys a page, so that appends split pages at every few keys.
inline const dbf::Structure kLayout = {{"NAME", 'C', 100, 0}, {"CODE", 'C', 6, 0}};
inline const char* const kIndexes[] = {"NAME.NTX", "CODE.NTX"};

inline std::string nameOf(int k) { return "R" + std::to_string(k * 7919 % 1000); }
inline std::string codeOf(int k) { return std::to_string(k % 13); }

struct Record {
    bool deleted;
    std::string name, code;  // as stored, blank-padded
};

// The records as the table file holds them, read without the engine.
inline std::vector<Record> readTable(const std::string& path) {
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

// A writer in a child process; `committed` gets a line for each change it committed.
struct WriterRun {
    bool killed = false;
    int writes = 0;  // writes made when not killed
    int syncs = 0;   // and syncs
    std::vector<std::string> committed;
};

using Committed = std::function<void(const std::string&)>;
using Work = std::function<void(const Committed&)>;

// Ends the writer at its Nth write, as a kill does.
inline void killAtWrite(int n) {
    static int left;
    left = n;
    dbf::testing::beforeWrite = [] {
        if (left > 0 && --left == 0) ::kill(::getpid(), SIGKILL);
    };
}

// `arm` runs in the child before the work (0 writes counted so far).
inline WriterRun runWriter(const Work& work, const std::function<void()>& arm) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (arm) arm();
        static int made;
        static void (*armed)();
        made = 0;
        const std::uint64_t syncsBefore = os::syncCount();
        armed = dbf::testing::beforeWrite;
        dbf::testing::beforeWrite = [] {
            ++made;
            if (armed) armed();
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
        std::string tail = "#writes " + std::to_string(made) + "\n#syncs " +
                           std::to_string(os::syncCount() - syncsBefore) + "\n";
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
        else if (line.rfind("#syncs ", 0) == 0) r.syncs = std::stoi(line.substr(7));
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

    // Opens the table in `a` with both indexes; answers whether it opened.
    bool openIndexed(dbf::WorkArea& a, OpenMode mode) {
        if (!a.open(table, "", mode)) return false;
        addIndexes(a);
        return true;
    }
    void addIndexes(dbf::WorkArea& a) {
        for (const char* ix : kIndexes) a.addIndex(dir.file(ix));
    }

    // The next opener (which rolls back what the killed writer left) closes again;
    // then the files are read without the engine.
    // An exclusive opener also removes the work files the killed writer left.
    std::vector<Record> recoverAndRead(OpenMode mode) {
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            EXPECT_TRUE(openIndexed(a, mode));
        }
        if (mode == OpenMode::Exclusive) {
            for (auto& e : std::filesystem::directory_iterator(dir.path()))
                EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path() << " left behind";
        }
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
        WriterRun full = runWriter(work, {});
        ASSERT_FALSE(full.killed);
        ASSERT_GT(full.writes, 0);
        // Every write with VEQ_CRASH_EVERY set (a long run), else a sample of them.
        int step = std::getenv("VEQ_CRASH_EVERY") ? 1 : std::max(1, full.writes / 60);
        for (int n = 1; n <= full.writes; n += step) {
            reset();
            WriterRun r = runWriter(work, [n] { killAtWrite(n); });
            std::string what = "killed at write " + std::to_string(n) + " of " + std::to_string(full.writes);
            ASSERT_TRUE(r.killed) << what;
            std::vector<Record> recs = recoverAndRead(n % 2 ? OpenMode::Shared : OpenMode::Exclusive);
            expectAgreement(recs, what);
            check(r, recs, what);
            if (HasFatalFailure()) return;
        }
    }
};

inline std::set<std::string> names(const std::vector<Record>& recs) {
    std::set<std::string> out;
    for (const Record& r : recs) out.insert(r.name.substr(0, r.name.find_last_not_of(' ') + 1));
    return out;
}

// Every committed name is there (a line beginning with '#' names no record: its test
// checks it).
inline void expectCommitted(const WriterRun& r, const std::vector<Record>& recs, const std::string& what) {
    std::set<std::string> have = names(recs);
    for (const std::string& c : r.committed) {
        if (!c.starts_with('#')) {
            EXPECT_TRUE(have.count(c)) << what << ": committed " << c << " is missing";
        }
    }
}

}  // namespace crashtest
