// The mark of a running backup as the other workstations read it: seen while its
// program runs, gone when that program ends in any way, never written through a link
// planted at its name.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "data/backupmark.h"
#include "data/workstation.h"
#include "os/sysinfo.h"
#include "state/folders.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

class BackupMarkTest : public ::testing::Test {
protected:
    test::Installation inst;
    fs::path stamm = inst.folder("STAMM");
    std::string station = os::computerName().empty() ? "?" : os::computerName();
    BackupMarkTest() { g<Folders>().stpfad = "F:\\STAMM\\"; }
};

TEST_F(BackupMarkTest, AnotherWorkstationsBackupIsNamedWhileItRuns) {
    EXPECT_TRUE(runningBackups().empty());
    EXPECT_FALSE(fs::exists(stamm / "SICHLAUF.LCK")) << "a reader makes no mark file";
    {
        test::OtherWorkstation masters([] {
            static const BackupMark mark("Stammdatensicherung");
            return true;
        });
        test::OtherWorkstation jobs([] {
            static const BackupMark mark("Auftragsdateisicherung");
            return true;
        });
        ASSERT_TRUE(masters.held() && jobs.held());
        std::vector<std::string> running = runningBackups();
        std::sort(running.begin(), running.end());
        EXPECT_EQ(running, (std::vector<std::string>{"Auftragsdateisicherung an Arbeitsplatz " + station,
                                                     "Stammdatensicherung an Arbeitsplatz " + station}));
    }
    EXPECT_TRUE(runningBackups().empty()) << "both ended: their notes stay, their slots do not";
}

// A backup killed in its run leaves no mark that stands: the slot is the process's.
TEST_F(BackupMarkTest, AKilledBackupLeavesNoMark) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static const BackupMark mark("Stammdatensicherung");
        (void)!::write(ready[1], "Y", 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(runningBackups().size(), 1u);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(runningBackups().empty());
}

// A link planted at the mark's name is not followed: the file it points at stays as it
// was, and the mark is made in its place, so the backup is named as ever.
TEST_F(BackupMarkTest, ALinkPlantedAtTheMarkIsNotFollowed) {
    const fs::path victim = inst.folder("ANDERES") / "wichtig.txt";
    std::ofstream(victim) << "unverändert";
    fs::create_symlink(victim, stamm / "SICHLAUF.LCK");
    {
        const BackupMark mark("Stammdatensicherung");
        test::OtherWorkstation reader([] { return runningBackups().size() == 1; });
        EXPECT_TRUE(reader.held()) << "the backup is named at the mark made in the link's place";
    }
    EXPECT_FALSE(fs::is_symlink(stamm / "SICHLAUF.LCK"));
    std::ifstream in(victim);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "unverändert");
}

}  // namespace
}  // namespace veq
