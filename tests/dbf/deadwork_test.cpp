// Work files that a killed process left beside its tables go at the next exclusive open
// in that folder, those of any table and index there; a live process's stay, and so do
// those of another user that this one may not take: they never stop the open.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/listing.h"
#include "os/workfile.h"
#include "support/filerights.h"
#include "support/officeusers.h"
#include "support/tempdir.h"

namespace {

using testsupport::TempDir;
namespace fs = std::filesystem;

// The number of a process that has ended.
pid_t endedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(DeadWorkFiles, AnExclusiveOpenRemovesTheDeadOnesOfItsFolder) {
    TempDir dir;
    const std::string path = dir.file("KUNDEN.DBF");
    dbf::Table::create(path, {{"NR", 'C', 5, 0}});
    dbf::Table::create(dir.file("ANDERE.DBF"), {{"NR", 'C', 5, 0}});
    const std::string dead = std::to_string(endedProcess());
    const std::string live = std::to_string(::getpid());
    const std::vector<std::string> gone = {"KUNDEN.~" + dead + "_1.DBF", "KUNDEN.~" + dead + "_2.ntx",
                                           "ANDERE.~" + dead + "_3.DBF", "INDEX2.~" + dead + "_4.NTX",
                                           "KUNDEN.~" + dead + "_5.JNL"};
    const std::vector<std::string> stay = {"KUNDEN.~" + live + "_6.DBF", "NOTIZ~1.TXT", "ANDERE.DBF"};
    for (const auto& f : gone) std::ofstream(dir.file(f)) << "x";
    for (const auto& f : stay) std::ofstream(dir.file(f), std::ios::app) << "";
    dbf::Workspace ws;
    // A shared open leaves them: another workstation may still write them.
    ASSERT_TRUE(ws.select(1).open(path, "", dbf::OpenMode::Shared));
    ws.select(1).close();
    for (const auto& f : gone) EXPECT_TRUE(fs::exists(dir.file(f))) << f;
    ASSERT_TRUE(ws.select(1).open(path, "", dbf::OpenMode::Exclusive));
    ws.select(1).close();
    for (const auto& f : gone) EXPECT_FALSE(fs::exists(dir.file(f))) << f;
    for (const auto& f : stay) EXPECT_TRUE(fs::exists(dir.file(f))) << f;

    // A work file left after that sweep is found at the next open: the folder changed.
    std::ofstream(dir.file("KUNDEN.~" + dead + "_7.DBF")) << "x";
    ASSERT_TRUE(ws.select(1).open(path, "", dbf::OpenMode::Exclusive));
    ws.select(1).close();
    EXPECT_FALSE(fs::exists(dir.file("KUNDEN.~" + dead + "_7.DBF")));
}

// What a gone program of one user of the office left, readable by that user's group
// only, in the names of this version and of an earlier one: the other user's exclusive
// open of another table there passes it by and opens.
TEST(DeadWorkFiles, AnotherUsersLeftoverThisOneMayNotTakeNeverStopsAnOpen) {
    TempDir dir;
    if (const std::string why = testsupport::whyNoOfficeUsers(dir.path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(dir.path().c_str(), 0711);
    const std::string folder = dir.file("DATEN");
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 0, testsupport::kOfficeGroup), 0);
    const std::string dead = std::to_string(endedProcess());
    const std::vector<std::string> left = {"ARTIKEL.~" + dead + "_0.DBF", "ARTIKEL.~abcdefghijklmnop_0.DBF"};
    for (const mode_t folderMode : {mode_t(02770), mode_t(03770), mode_t(01777)}) {
        SCOPED_TRACE(testsupport::octal(folderMode));
        for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
        ASSERT_EQ(::chmod(folder.c_str(), folderMode), 0);
        const std::string table = folder + "/KUNDEN.DBF";
        ASSERT_EQ(testsupport::runAs(testsupport::kUserA,
                                     [&] {
                                         for (const auto& f : left) std::ofstream(folder + "/" + f) << "x";
                                         return std::string("left");
                                     }),
                  "left");
        for (const auto& f : left) ASSERT_EQ(testsupport::permissionsOf(folder + "/" + f), mode_t(0644));
        EXPECT_EQ(testsupport::runAs(testsupport::kUserB,
                                     [&] {
                                         dbf::Table::create(table, {{"NR", 'C', 5, 0}});
                                         dbf::Workspace ws;
                                         return std::string(ws.select(1).open(table, "", dbf::OpenMode::Exclusive)
                                                                ? "opened"
                                                                : "not opened");
                                     }),
                  "opened");
        for (const auto& f : left) EXPECT_TRUE(fs::exists(folder + "/" + f)) << f;
    }
}

// Four other programs sweep the folder over and over while this one makes work files
// there one after another: a file found by a sweep before its maker held it is made
// anew, and no make fails.
TEST(DeadWorkFiles, RacingSweepsNeverStopAWorkFileBeingMade) {
    TempDir dir;
    const std::string table = dir.file("KUNDEN.DBF");
    dbf::Table::create(table, {{"NR", 'C', 5, 0}});
    std::vector<pid_t> sweepers;
    for (int n = 0; n < 4; ++n) {
        const pid_t p = ::fork();
        if (p == 0)
            for (;;) dbf::removeDeadWorkFiles(table);
        sweepers.push_back(p);
    }
    int failed = 0;
    std::string why;
    for (int n = 0; n < 4000; ++n) {
        const std::string work = dbf::siblingTemp(table);
        const int fd = os::createWorkFile(work, O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            ++failed;
            why = std::strerror(errno);
            continue;
        }
        ::close(fd);
        os::removeEntry(work);
    }
    for (const pid_t p : sweepers) {
        ::kill(p, SIGKILL);
        ::waitpid(p, nullptr, 0);
    }
    EXPECT_EQ(failed, 0) << "of 4000 work files made: " << why;
}

}  // namespace
