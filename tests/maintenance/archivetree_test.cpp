// The archive's tree and masters on a fresh installation: folders per kind, AVORDAT and
// APERSDAT opened with their orders, the one lock of an archiving.
#include "maintenance/archive_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include "data/workstation.h"
#include "state/areas.h"

namespace veq::test {
namespace {

using ArchiveTree = ArchiveTest;

TEST_F(ArchiveTree, AFreshInstallationBringsTheTreeAndTheMasters) {
    for (const std::string& folder : {av.vor, av.ang, av.rec, av.lvz, av.gut, av.mass, av.stamm})
        EXPECT_TRUE(fs::is_directory(os::native(folder))) << folder;
    EXPECT_EQ(av.ofKind("G"), g<Folders>().archpfad + "GUT\\");
    EXPECT_EQ(av.ofKind("M"), g<Folders>().archpfad + "AUFMASS\\");
    EXPECT_EQ(g<Folders>().avstammpfad, av.stamm);

    ASSERT_TRUE(archivstart());
    dbf::WorkArea& jobs = dbf::workspace().area(area::AVORDAT);
    dbf::WorkArea& customers = dbf::workspace().area(area::APERSDAT);
    ASSERT_EQ(jobs.orderCount(), 5);
    EXPECT_EQ(xb::lower(jobs.orderInfo(1).keyExpr), "vorgang");
    ASSERT_EQ(customers.orderCount(), 10) << "the tenth kept current by the archive";
    EXPECT_EQ(xb::lower(customers.orderInfo(10).keyExpr), "upper(adr1)");
    EXPECT_EQ(customers.order(), 1);
    EXPECT_EQ(dbf::workspace().selected(), area::APERSDAT);

    // A second call opens nothing and keeps AVORDAT's order; APERSDAT back on order 1.
    jobs.setOrder(4);
    customers.setOrder(2);
    ASSERT_TRUE(archivstart());
    EXPECT_EQ(jobs.order(), 4);
    EXPECT_EQ(customers.order(), 1);
}

TEST_F(ArchiveTree, AMissingMasterIsToldAndNothingEnds) {
    dbf::eraseFile(file(av.stamm + "APERSDAT"));
    auto& told = script.message("H9006");
    EXPECT_FALSE(archivstart());
    EXPECT_TRUE(said(told.lines(), "APERSDAT.dbf existiert nicht"));
}

TEST_F(ArchiveTree, ADamagedMasterIsToldAndNothingEnds) {
    fs::resize_file(file(av.stamm + "AVORDAT"), 100);
    auto& told = script.message("H9006");
    EXPECT_FALSE(archivstart());
    EXPECT_TRUE(said(told.lines(), "AVORDAT.dbf ist beschädigt"));
    EXPECT_FALSE(dbf::workspace().area(area::AVORDAT).used());
}

TEST_F(ArchiveTree, UvverzleseNamesTheKindsFolderOrKeepsTheCallers) {
    const struct {
        const char* kind;
        std::string expected;
    } cases[] = {{"V", av.vor}, {"A", av.ang}, {"R", av.rec}, {"G", av.gut}, {"L", av.lvz},
                 {"M", "X\\"},  {"a", "X\\"},  {" ", "X\\"}, {"N", "X\\"}};
    for (const auto& c : cases) EXPECT_EQ(uvverzlese(av, c.kind, "X\\"), c.expected) << c.kind;
}

TEST_F(ArchiveTree, OneWorkstationAtATimeMovesJobs) {
    {
        ArchiveLock first(av);
        EXPECT_TRUE(first.held());
        // Another workstation is told who holds the archive.
        OtherWorkstation other([this] {
            ui::headless::Script s;
            auto& told = s.message("H31599");
            ArchiveLock second(av);
            return !second.held() && said(told.lines(), "Arbeitsplatz");
        });
        EXPECT_TRUE(other.held()) << "the second workstation is refused and told";
    }
    ArchiveLock again(av);
    EXPECT_TRUE(again.held()) << "released at the end of the first";
}

// A colleague puts a fifo where the holder of the archive writes his workstation's name:
// a second workstation that wants to archive meanwhile is told the archive is held, at
// once; it never waits on the fifo for somebody to write into it.
TEST_F(ArchiveTree, AFifoAtTheHoldersNameKeepsNoSecondWorkstationWaiting) {
    ArchiveLock first(av);
    ASSERT_TRUE(first.held());
    const std::string holder = os::native(av.stamm + "ARCHIV.WER");
    fs::remove(holder);
    ASSERT_EQ(::mkfifo(holder.c_str(), 0660), 0);
    OtherWorkstation other([this] {
        ::alarm(20);  // a child still waiting then is ended: no answer
        ui::headless::Script s;
        auto& told = s.message("H31599");
        ArchiveLock second(av);
        return !second.held() && said(told.lines(), "Arbeitsplatz");
    });
    EXPECT_TRUE(other.held()) << "the second workstation waited on the fifo at ARCHIV.WER";
}

TEST_F(ArchiveTree, AFolderAtTheLockFilesNameIsNamedAndLeft) {
    const std::string lockFile = os::native(av.stamm + "ARCHIV.LCK");
    fs::remove(lockFile);
    ASSERT_TRUE(fs::create_directory(lockFile));
    ui::headless::Script s;
    auto& told = s.message("H31599");
    {
        ArchiveLock lock(av);
        EXPECT_FALSE(lock.held());
    }
    EXPECT_TRUE(said(told.lines(), "an ihrem Platz steht ein Ordner des Benutzers")) << s.transcript();
    EXPECT_TRUE(said(told.lines(), "Das Archiv wird nicht bearbeitet"));
    EXPECT_TRUE(fs::is_directory(lockFile)) << "the folder was taken away";
}

}  // namespace
}  // namespace veq::test
