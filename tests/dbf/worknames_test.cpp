// Work names no two programs share, clones of one computer included (each process 1
// under one computer name, as two containers made from one image), and the sweep of
// left work files, which tells a dead program's from a living one's by the hold its
// maker keeps on it, wherever that maker runs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dbf/changegroup.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/workfile.h"
#include "support/clones.h"
#include "support/tempdir.h"

namespace {

using testsupport::TempDir;
namespace fs = std::filesystem;

const std::vector<dbf::FieldDef> kNameLayout = {{"NAME", 'C', 10, 0}};

// The names of the change group's marker files made in `dir` while `run` runs (its work
// file is there before it takes the marker's name).
std::vector<std::string> groupMarkersMadeIn(const std::string& dir, const std::function<void()>& run) {
    static std::vector<std::string>* seen = nullptr;
    static const std::string* folder = nullptr;
    std::vector<std::string> names;
    seen = &names;
    folder = &dir;
    const auto look = [] {
        for (const auto& e : fs::directory_iterator(*folder)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("VEQGRP_", 0) == 0 && std::find(seen->begin(), seen->end(), name) == seen->end())
                seen->push_back(name);
        }
    };
    look();  // those there before
    const std::size_t before = names.size();
    dbf::testing::beforeWrite = look;
    run();
    dbf::testing::beforeWrite = nullptr;
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before));
    return names;
}

// Each builder of a work name, for the files of the table `table`.
struct Builder {
    const char* what;
    std::function<std::string(const std::string& table)> name;
};

const std::vector<Builder>& builders() {
    static const std::vector<Builder> all = {
        {"die Arbeitsdatei einer Tabelle", [](const std::string& t) { return dbf::siblingTemp(t); }},
        {"die eines Index",
         [](const std::string& t) { return dbf::siblingTemp(fs::path(t).replace_extension(".NTX").string()); }},
        {"die einer Memodatei", [](const std::string& t) { return dbf::siblingTemp(dbf::memoPathFor(t)); }},
        {"die einer Arbeitsdatei", [](const std::string& t) { return dbf::siblingTemp(dbf::siblingTemp(t)); }},
        {"die Marke einer Änderungsgruppe",
         [](const std::string& t) {
             const auto made = groupMarkersMadeIn(fs::path(t).parent_path().string(), [&] {
                 dbf::Workspace ws;
                 dbf::WorkArea& a = ws.select(1);
                 if (!a.open(t, "", dbf::OpenMode::Exclusive)) return;
                 dbf::ChangeGroup group({&a});
                 a.appendBlank();
                 group.commit();
             });
             return made.empty() ? std::string() : (fs::path(t).parent_path() / made.front()).string();
         }},
        {"die einer ganz geschriebenen Datei", [](const std::string& t) { return os::workNameBeside(t, ".new"); }},
    };
    return all;
}

// The names a program gives, one a line, read from `from`.
std::vector<std::string> linesOf(int from) {
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(from, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    std::vector<std::string> out;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        out.push_back(text.substr(at, end - at));
    return out;
}

// The letters of a clone named "klon" (os::ownLetters), then the names of every builder
// there, each made exclusively.
std::vector<std::string> namesOfAClone(const std::string& table) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t clone = testsupport::startClone("klon", [&] {
        ::close(pipe[0]);
        const std::string letters = os::ownLetters() + "\n";
        if (::write(pipe[1], letters.data(), letters.size()) != ssize_t(letters.size())) return 1;
        for (const Builder& b : builders()) {
            const std::string name = b.name(table);
            // Made where nothing is at the name: another program's work file never is.
            const int fd = name.empty() ? -1 : os::createNewFile(name, O_WRONLY | O_CLOEXEC);
            const std::string line = (fd >= 0 ? name : "") + "\n";
            if (fd >= 0) ::close(fd);
            if (::write(pipe[1], line.data(), line.size()) != ssize_t(line.size())) return 1;
        }
        return 0;
    });
    ::close(pipe[1]);
    std::vector<std::string> names = linesOf(pipe[0]);
    ::close(pipe[0]);
    EXPECT_EQ(testsupport::exitCodeOf(clone), 0);
    return names;
}

TEST(WorkNames, TwoClonesOfOneComputerNeverShareOne) {
    if (const std::string why = testsupport::whyNoClones(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const std::string table = dir.file("KUNDEN.DBF");
    dbf::Table::create(table, kNameLayout);
    const std::vector<std::string> first = namesOfAClone(table), second = namesOfAClone(table);
    ASSERT_EQ(first.size(), builders().size() + 1);
    ASSERT_EQ(second.size(), builders().size() + 1);
    ASSERT_NE(first[0], second[0]);
    for (std::size_t i = 0; i < builders().size(); ++i) {
        SCOPED_TRACE(builders()[i].what);
        const std::string one = fs::path(first[i + 1]).filename().string(), two = fs::path(second[i + 1]).filename().string();
        EXPECT_FALSE(one.empty()) << "not made in the first clone";
        EXPECT_FALSE(two.empty()) << "not made in the second clone";
        EXPECT_NE(one, two);
        // Its maker's letters, not its process number, which both share.
        EXPECT_NE(one.find(first[0]), std::string::npos) << one;
        EXPECT_NE(two.find(second[0]), std::string::npos) << two;
    }
}

// Who makes a work file beside a table and keeps it, or ends without removing it (as a
// killed program does), and who then opens the table alone, which sweeps the folder.
enum class Runs { Here, InAProcess, InAClone };
struct SweepCase {
    const char* what;
    Runs maker;
    bool makerLives;
    Runs sweeper;
    bool asTable = false;  // a work table made (Table::create), not a file written
};

// A program started as `c` says (another process or a clone) that makes a work file (or a
// work table) beside `table`, tells its name through `report` (a line) and, where it
// lives on, keeps it until a byte comes through `release`. (A clone's first process holds both pipes open as long
// as the program lives: neither end is seen closed.)
pid_t startMaker(const SweepCase& c, const std::string& table, const int report[2], const int release[2]) {
    const bool livesOn = c.makerLives, asTable = c.asTable;
    const auto work = [=] {
        ::close(report[0]);
        ::close(release[1]);
        const std::string name = dbf::siblingTemp(table);
        if (asTable) {
            dbf::Table::create(name, kNameLayout);
        } else {
            const int fd = os::createWorkFile(name, O_WRONLY | O_CLOEXEC);
            if (fd < 0 || ::write(fd, "x", 1) != 1) return 1;
        }
        const std::string line = name + "\n";
        if (::write(report[1], line.data(), line.size()) != ssize_t(line.size())) return 1;
        ::close(report[1]);
        if (!livesOn) ::_exit(0);  // nothing removed, nothing closed by the program
        char c;
        return ::read(release[0], &c, 1) == 1 ? 0 : 1;
    };
    if (c.maker == Runs::InAClone) return testsupport::startClone("klon", work);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(work());
    return pid;
}

// The table opened alone once, by `runs` (here, or in a clone).
void sweepBy(Runs runs, const std::string& table) {
    const auto open = [&] {
        dbf::Workspace ws;
        if (!ws.select(1).open(table, "", dbf::OpenMode::Exclusive)) return 1;
        ws.select(1).close();
        return 0;
    };
    if (runs == Runs::Here) {
        ASSERT_EQ(open(), 0);
        return;
    }
    ASSERT_EQ(testsupport::exitCodeOf(testsupport::startClone("feger", open)), 0);
}

TEST(WorkNames, ASweepTakesOnlyTheWorkFilesOfAGoneMaker) {
    if (const std::string why = testsupport::whyNoClones(); !why.empty()) GTEST_SKIP() << why;
    const SweepCase cases[] = {
        {"ein lebender Klon, hier gefegt", Runs::InAClone, true, Runs::Here},
        {"ein beendeter Klon, hier gefegt", Runs::InAClone, false, Runs::Here},
        {"ein lebendes Programm hier, von einem Klon gefegt", Runs::InAProcess, true, Runs::InAClone},
        {"ein beendetes Programm hier, von einem Klon gefegt", Runs::InAProcess, false, Runs::InAClone},
        {"ein lebender Klon, von einem anderen gefegt", Runs::InAClone, true, Runs::InAClone},
        {"ein beendeter Klon, von einem anderen gefegt", Runs::InAClone, false, Runs::InAClone},
        {"ein beendetes Programm hier, hier gefegt", Runs::InAProcess, false, Runs::Here},
        {"die Arbeitstabelle eines lebenden Klons, hier gefegt", Runs::InAClone, true, Runs::Here, true},
        {"die eines lebenden Programms hier, von einem Klon gefegt", Runs::InAProcess, true, Runs::InAClone, true},
        {"die eines beendeten Klons, hier gefegt", Runs::InAClone, false, Runs::Here, true},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string table = dir.file("KUNDEN.DBF");
        dbf::Table::create(table, kNameLayout);
        int report[2], release[2];
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t maker = startMaker(c, table, report, release);
        ::close(report[1]);
        ::close(release[0]);
        // One line: the clone's first process keeps the pipe open while its program lives.
        std::string made;
        for (char ch; ::read(report[0], &ch, 1) == 1 && ch != '\n';) made += ch;
        ::close(report[0]);
        ASSERT_FALSE(made.empty());
        if (!c.makerLives) testsupport::exitCodeOf(maker);
        sweepBy(c.sweeper, table);
        EXPECT_EQ(fs::exists(made), c.makerLives) << made;
        EXPECT_TRUE(fs::exists(table)) << "the table's file";
        if (c.makerLives) {
            ASSERT_EQ(::write(release[1], "x", 1), 1);
            EXPECT_EQ(testsupport::exitCodeOf(maker), 0);
        }
        ::close(release[1]);
    }
}

}  // namespace
