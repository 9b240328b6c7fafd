// Work files that a killed process left beside its tables go at the next exclusive open
// in that folder, those of any table and index there; a live process's stay.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dbf/table.h"
#include "dbf/workspace.h"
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

}  // namespace
