#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/filelock.h"
#include "maintenance/jobnumber.h"
#include "maintenance/reorg_fixture.h"
#include "maintenance/runjournal.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"

namespace veq::test {
namespace {

using xb::Value;

class RunsTest : public ReorgTest {
protected:
    void SetUp() override {
        std::vector<Row> customers;
        std::vector<bool> deleted;
        for (int i = 1; i <= 40; ++i) {
            customers.push_back({{"PERSNR", Value(xb::strzero(i, 5, 0))}, {"KURZNAME", Value("KUNDE" + std::to_string(i))}});
            deleted.push_back(i % 4 == 0);
        }
        append("PERSDAT", "stpfad", customers, deleted);
        std::vector<Row> bookings;
        for (int i = 1; i <= 30; ++i)
            bookings.push_back({{"RNR", Value("R" + std::to_string(i))}, {"GEGEN", Value(i % 7 + 1)},
                                {"PERSNR", Value(xb::strzero(i % 7 + 1, 5, 0))}});
        append("DEBIT", "faktpfad", bookings, std::vector<bool>(30, false));
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(tablePath("DEBIT", "faktpfad"), "DEBIT", dbf::OpenMode::Exclusive));
        for (std::uint32_t r = 3; r <= 30; r += 5) {
            a.goTo(r);
            a.deleteRecord();
        }
        a.close();
    }

    // Each table is as it was or as the run leaves it, with indexes that agree with it.
    void expectTablesSound(bool runEnded = false) {
        KeyOptions options;
        options.byUpdate = jobsByUpdate();
        dbf::workspace().closeAll();
        for (const auto& [name, var] : std::vector<std::pair<std::string, std::string>>{
                 {"PERSDAT", "stpfad"}, {"DEBIT", "faktpfad"}, {"VORDAT", "stpfad"}, {"LIEFDAT", "stpfad"}}) {
            SCOPED_TRACE(name);
            // The next opener finishes or undoes what a killed run left in the journal.
            dbf::WorkArea& a = dbf::workspace().select(0);
            ASSERT_TRUE(a.open(tablePath(name, var), name, dbf::OpenMode::Exclusive));
            a.close();
            expectIndexesAgree(name, var, options, runEnded);
        }
        const auto customers = records("PERSDAT", "stpfad");
        EXPECT_TRUE(customers.size() == 40 || customers.size() == 30) << customers.size();
    }
    // The next run: offers to go on when the last one stopped after a step, and ends
    // with nothing skipped.
    void expectResumedRun() {
        const RunJournal::Previous p = RunJournal(g<Folders>().stpfad).previous();
        script.dialog("H3000").type("antwort", "J").press("OK");
        if (!p.ended && !p.done.empty()) script.dialog("H3006").type("antwort", "J").press("OK");
        script.window();
        script.dialog("H3005").press("OK");
        script.message("H3002");
        run();
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_EQ(records("PERSDAT", "stpfad").size(), 30u);
        expectTablesSound(true);
    }
    // The writes of a whole run, counted in a child process.
    int writesOfARun() {
        return runInChild([] {});
    }
    // Runs a full run in a child process with `arm` set up first; answers the writes it
    // made when it was not killed, -1 when it was.
    int runInChild(const std::function<void()>& arm) {
        int fds[2];
        if (::pipe(fds) != 0) return -2;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            static int made;
            made = 0;
            arm();
            static void (*armed)();
            armed = dbf::testing::beforeWrite;
            dbf::testing::beforeWrite = [] {
                ++made;
                if (armed) armed();
            };
            expectRun();
            run();
            (void)!::write(fds[1], &made, sizeof made);
            std::_Exit(0);
        }
        ::close(fds[1]);
        int made = -1;
        const bool told = ::read(fds[0], &made, sizeof made) == sizeof made;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return told ? made : -1;
    }
};

// A run killed at chosen writes (in packs, index switches, the bookings' rebuild) leaves
// every table old or new with its indexes; the next run offers to go on and finishes.
// The run journal lies in the shared master folder: a link another user planted at its
// name, to a colleague's file or dangling, is never written through; the journal takes
// its place.
TEST_F(RunsTest, TheRunJournalIsNeverWrittenThroughALinkAtItsName) {
    const testsupport::TempDir home;
    const std::string victim = home.file("brief.txt"), absent = home.file("neu.txt");
    testsupport::writeFile(victim, "x");
    for (const std::string& target : {victim, absent}) {
        SCOPED_TRACE(target);
        RunJournal journal(g<Folders>().stpfad);
        std::filesystem::remove(journal.path());
        testsupport::plantLink(target, journal.path());
        std::string holder;
        ASSERT_TRUE(journal.take(holder));
        journal.begin("voll", "AP01");
        journal.stepDone("PERSDAT");
        EXPECT_EQ(testsupport::readFile(victim), "x");
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(absent)));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(journal.path())));
        EXPECT_TRUE(journal.previous().done.count("PERSDAT"));
    }
}

TEST_F(RunsTest, ARunKilledAtAnyWriteLeavesTablesSoundAndIsResumed) {
    dbf::workspace().closeAll();
    const std::filesystem::path kept = inst.root().string() + ".kept";
    std::filesystem::copy(inst.root(), kept, std::filesystem::copy_options::recursive);
    auto restore = [&] {
        dbf::workspace().closeAll();
        std::filesystem::remove_all(inst.root());
        std::filesystem::copy(kept, inst.root(), std::filesystem::copy_options::recursive);
    };
    const int writes = writesOfARun();
    ASSERT_GT(writes, 20);
    for (int at : {writes / 9, writes / 4, writes / 2, writes * 2 / 3, writes * 5 / 6, writes - 3}) {
        SCOPED_TRACE("killed at write " + std::to_string(at) + " of " + std::to_string(writes));
        restore();
        static int left;
        left = at;
        EXPECT_EQ(runInChild([] {
                      dbf::testing::beforeWrite = [] {
                          if (--left == 0) ::kill(::getpid(), SIGKILL);
                      };
                  }),
                  -1);
        expectTablesSound();
        expectResumedRun();
        if (::testing::Test::HasFailure()) break;
    }
    std::filesystem::remove_all(kept);
}

// A table another workstation's program keeps open (as every program keeps its master
// tables for as long as it runs) is waited for a moment, told once, and then stops the
// run there, after the tables before it, without asking again: a question answered "J"
// would wait for as long as the colleague works. The summary names it, it is as it was,
// and the next run goes on from it.
TEST_F(RunsTest, ATableAnotherWorkstationHoldsStopsTheRunThereAndTheNextGoesOn) {
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    const std::string suppliersBefore = testsupport::readFile(tablePath("LIEFDAT", "stpfad"));
    {
        OtherWorkstation other(OtherWorkstation::opens(tablePath("LIEFDAT", "stpfad"), dbf::OpenMode::Shared));
        ASSERT_TRUE(other.held());
        script.dialog("H3000").type("antwort", "J").press("OK");
        script.window();
        script.message("H9010");
        script.dialog("H3005").press("OK");
        run();
        EXPECT_TRUE(script.done()) << script.transcript();
    }
    EXPECT_EQ(testsupport::readFile(tablePath("LIEFDAT", "stpfad")), suppliersBefore)
        << "the held table as it was";
    EXPECT_NE(summary().find("LIEFDAT: übersprungen - von einer anderen Anwendung im Netz gesperrt"),
              std::string::npos)
        << summary();
    EXPECT_EQ(records("PERSDAT", "stpfad").size(), 30u);  // done before it
    const RunJournal::Previous p = RunJournal(g<Folders>().stpfad).previous();
    EXPECT_FALSE(p.ended);
    EXPECT_EQ(p.stoppedAt, "LIEFDAT");
    EXPECT_TRUE(p.done.count("VORDAT"));
    EXPECT_FALSE(p.done.count("LIEFDAT"));
    script.dialog("H3000").type("antwort", "J").press("OK");
    script.dialog("H3006").type("antwort", "J").press("OK");
    script.window();
    script.dialog("H3005").press("OK");
    script.message("H3002");
    run();
    EXPECT_TRUE(script.done()) << script.transcript();
    // The resumed run treats only what was left.
    EXPECT_EQ(summary().find("PERSDAT"), std::string::npos);
    EXPECT_NE(summary().find("LIEFDAT: 1 Satz vorher"), std::string::npos) << summary();
}

// A colleague's moment with a table (given back while the run's notice stands) is
// waited for: the run takes the table then and ends with nothing skipped.
TEST_F(RunsTest, AColleaguesMomentWithATableIsWaitedFor) {
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    OtherWorkstation other(OtherWorkstation::opens(tablePath("LIEFDAT", "stpfad"), dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    script.dialog("H3000").type("antwort", "J").press("OK");
    script.window();
    script.message("H9010").check([&other] { other.release(); });
    script.dialog("H3005").press("OK");
    script.message("H3002");
    run();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_NE(summary().find("LIEFDAT: 1 Satz vorher"), std::string::npos) << summary();
}

// While one run goes on, a second on the same installation is told who runs and
// touches nothing.
TEST_F(RunsTest, ASecondRunAtTheSameTimeIsToldWhoRuns) {
    OtherWorkstation other([] {
        static RunJournal j(g<Folders>().stpfad);  // held until the other ends
        std::string h;
        if (!j.take(h)) return false;
        j.begin("voll", "PLATZ2");
        return true;
    });
    ASSERT_TRUE(other.held());
    script.message("H3004");
    run();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_NE(script.transcript().find("Die Reorganisation läuft bereits an Arbeitsplatz PLATZ2"), std::string::npos)
        << script.transcript();
    EXPECT_EQ(records("PERSDAT", "stpfad").size(), 40u);
}

// A write that fails in a pack (a full disk): the user is told, the table stays as it
// was with its indexes, and the next run goes on from it.
TEST_F(RunsTest, AFullDiskInAPackLeavesTheTableOld) {
    struct FullDisk : dbf::testing::FileWatch {
        void write(int fd, std::uint64_t, const void*, std::size_t) override {
            char link[PATH_MAX] = {};
            const std::string proc = "/proc/self/fd/" + std::to_string(fd);
            const ssize_t n = ::readlink(proc.c_str(), link, sizeof link - 1);
            const std::string file = n > 0 ? std::string(link, std::size_t(n)) : std::string();
            if (file.find("/PERSDAT") != std::string::npos && file.find(".JNL") == std::string::npos)
                throw dbf::Error(file, "Auf dem Datenträger ist kein Platz mehr");
        }
        void resize(int, std::uint64_t) override {}
        void synced(int) override {}
    } full;
    script.dialog("H3000").type("antwort", "J").press("OK");
    script.window();
    script.message("H3001");
    script.dialog("H3005").press("OK");
    const testsupport::ScopedHook watching(dbf::testing::watch, &full);
    run();
    watching.restore();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(records("PERSDAT", "stpfad").size(), 40u);
    expectTablesSound();
    EXPECT_EQ(RunJournal(g<Folders>().stpfad).previous().stoppedAt, "PERSDAT");
    expectResumedRun();
}

// A required table that is missing and one that is damaged are reported and skipped;
// the run goes on with the tables after them and ends without the closing message.
TEST_F(RunsTest, MissingAndDamagedTablesAreSkippedAndTheRunGoesOn) {
    std::filesystem::remove(tablePath("SORECH", "veqpfad"));
    std::ofstream(tablePath("KDMEMO", "kdpfad"), std::ios::trunc) << "kein dBASE";
    script.dialog("H3000").type("antwort", "J").press("OK");
    script.window();
    script.dialog("H3005").press("OK");
    run();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_NE(summary().find("SORECH: übersprungen - Datei"), std::string::npos) << summary();
    EXPECT_NE(summary().find("KDMEMO: übersprungen - Datei beschädigt"), std::string::npos) << summary();
    EXPECT_EQ(records("PERSDAT", "stpfad").size(), 30u);  // after KDMEMO
    EXPECT_NE(summary().find("BESTELLS: 0 Sätze vorher"), std::string::npos) << summary();  // after SORECH
    EXPECT_TRUE(RunJournal(g<Folders>().stpfad).previous().ended);
}

// "Abbruch" in the progress window stops the run between two steps: the steps before
// are done, every table is whole, the summary says where it stopped and the next run
// goes on from there.
TEST_F(RunsTest, AbbruchInTheProgressWindowStopsBetweenStepsAndTheNextRunGoesOn) {
    script.dialog("H3000").type("antwort", "J").press("OK");
    script.window().afterUpdates(3).press("Abbruch");
    script.dialog("H3005").press("OK");
    run();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_NE(summary().find("Abgebrochen: vor RRWFORM vom Benutzer angehalten"), std::string::npos) << summary();
    EXPECT_NE(summary().find("PSFIRMA: "), std::string::npos) << summary();
    EXPECT_EQ(summary().find("PERSDAT"), std::string::npos) << summary();
    EXPECT_EQ(records("PERSDAT", "stpfad").size(), 40u);
    expectTablesSound();
    const RunJournal::Previous p = RunJournal(g<Folders>().stpfad).previous();
    EXPECT_FALSE(p.ended);
    EXPECT_EQ(p.stoppedAt, "RRWFORM");
    EXPECT_TRUE(p.done.count("DATPROT"));
    EXPECT_FALSE(p.done.count("RRWFORM"));
    expectResumedRun();
    EXPECT_EQ(summary().find("PSFIRMA"), std::string::npos) << summary();
}

// Cancel in the questions touches nothing; the short run leaves the master files alone.
TEST_F(RunsTest, CancelTouchesNothingAndTheShortRunLeavesTheMasters) {
    script.dialog("H3000").press("Abbruch");
    run();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(records("PERSDAT", "stpfad").size(), 40u);
    EXPECT_FALSE(RunJournal(g<Folders>().stpfad).previous().exists);

    script.dialog("H3000").type("santwort", "N").press("OK");
    script.window();
    script.dialog("H3005").press("OK");
    script.message("H3002");
    run(true);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(records("PERSDAT", "stpfad").size(), 40u);
    EXPECT_EQ(summary().find("PERSDAT"), std::string::npos);
    EXPECT_EQ(summary().find("DATPROT"), std::string::npos);
}

// The parts of a step (the jobs of the job files) reach the journal in batches: a batch
// once it is full, the parts waiting before any other line, and the rest when the
// journal ends; a resumed run knows every part written.
TEST_F(RunsTest, ThePartsOfAStepAreWrittenInBatches) {
    const auto written = [] { return RunJournal(g<Folders>().stpfad).previous().done.size(); };
    {
        RunJournal journal(g<Folders>().stpfad);
        std::string holder;
        ASSERT_TRUE(journal.take(holder));
        journal.begin("voll", "TEST");
        for (std::size_t n = 1; n < RunJournal::kPartBatch; ++n) journal.partDone("AUFTRAG " + std::to_string(n));
        EXPECT_EQ(written(), 0u);
        journal.partDone("AUFTRAG " + std::to_string(RunJournal::kPartBatch));
        EXPECT_EQ(written(), RunJournal::kPartBatch);
        journal.partDone("AUFTRAG 99999");
        journal.stepDone("AUFTRAGSDATEIEN");
        EXPECT_EQ(written(), RunJournal::kPartBatch + 2);
        journal.partDone("AUFTRAG 100000");
        EXPECT_EQ(written(), RunJournal::kPartBatch + 2);
    }
    const RunJournal::Previous p = RunJournal(g<Folders>().stpfad).previous();
    EXPECT_EQ(p.done.size(), RunJournal::kPartBatch + 3);
    EXPECT_TRUE(p.done.count("AUFTRAG 100000"));
    EXPECT_FALSE(p.ended);
}

}  // namespace
}  // namespace veq::test
