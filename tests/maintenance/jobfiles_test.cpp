// The document files of the jobs: one document rewritten in line order, killed, on a
// full disk, held elsewhere; the stage over a range of jobs.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "data/workstation.h"
#include "dbf/crash_fixture.h"
#include "dbf/filelock.h"
#include "dbf/powercut.h"
#include "maintenance/jobfiles.h"
#include "maintenance/reorg_fixture.h"
#include "maintenance/reorgdialogs.h"
#include "os/syncs.h"
#include "support/scopedhook.h"
#include "tables/stamsatz.h"

namespace veq::test {
namespace {

using xb::Value;

class JobFilesTest : public ReorgTest {
protected:
    // A document of `lines` (APOS, marked "*" when negative), those in `deleted` marked deleted.
    static void document(const std::string& name, const std::string& var, const std::vector<int>& lines,
                         const std::vector<bool>& deleted = {}) {
        dbf::Table::create(tablePath(name, var), *layoutStructure("SATZAUF", 40));
        std::vector<Row> rows;
        for (int l : lines)
            rows.push_back({{"APOS", Value(std::abs(l))}, {"ARTTEXT1", Value("Zeile " + std::to_string(std::abs(l)))},
                            {"M", Value(l < 0 ? "*" : " ")}});
        append(name, var, rows, deleted);
    }
    static std::vector<std::string> lineOrder(const std::string& name, const std::string& var) {
        std::vector<std::string> out;
        for (const auto& r : records(name, var)) out.push_back(r.at("APOS") + r.at("M") + r.at("*"));
        return out;
    }
    // A document as document() makes it, with its catalogue index, as the stage finds one.
    static void indexedDocument(const std::string& name, const std::string& var, const std::vector<int>& lines,
                                const std::vector<bool>& deleted = {}) {
        document(name, var, lines, deleted);
        const TableDef& def = *findTable(name, var);
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(tablePath(name, var), name, dbf::OpenMode::Exclusive));
        a.createIndex(os::native(netpath(name, folderOf(var)) + ".ntx"), std::string(indexKey(def.indexes.front(), {})));
        a.close();
    }
    // Jobs 1 to `count` in the job master.
    static void jobMasters(int count) {
        std::vector<Row> jobs;
        for (int j = 1; j <= count; ++j)
            jobs.push_back({{"VORGANG", Value(j)}, {"PERSNR", Value("00001")}, {"KURZNAME", Value("JOB")}});
        append("VORDAT", "stpfad", jobs);
    }
    // The stage over jobs `first` to `last`, the range typed into its dialog.
    static StepResult stage(ui::headless::Script& script, int first, int last, StepContext& ctx) {
        script.dialog("").type("datei1", std::to_string(first)).type("datei2", std::to_string(last)).press("OK");
        RunAnswers answers;
        answers.aufantwort = "J";
        RunReport report;
        return jobFilesStage(answers, ctx, report);
    }
    static std::set<std::string> folderFiles(const std::string& var) {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(os::native(folderOf(var))))
            out.insert(e.path().filename().string());
        return out;
    }
};

// The lines not marked deleted, in APOS order ("*" lines are ordinary lines), with the
// index built over them, and no work file left beside.
TEST_F(JobFilesTest, ADocumentIsRewrittenInLineOrder) {
    document("R100", "recpfad", {3, 1, -4, 2, 5, 1}, {false, false, false, false, true, false});
    const std::set<std::string> before = folderFiles("recpfad");
    EXPECT_EQ(reorgauf(g<Folders>().recpfad, "R100"), Rewrite::Done);
    EXPECT_EQ(lineOrder("R100", "recpfad"), (std::vector<std::string>{"1.0000", "1.0000", "2.0000", "3.0000", "4.0000*"}));
    expectIndexesAgree("R100", "recpfad");
    std::set<std::string> expected = before;
    expected.insert("R100.ntx");
    EXPECT_EQ(folderFiles("recpfad"), expected);
    EXPECT_EQ(reorgauf(g<Folders>().recpfad, "R999"), Rewrite::Absent);

    // In line order with its last line marked deleted: rewritten without it. Packed and
    // in line order: left as it is, the same file.
    document("R101", "recpfad", {1, 2, 3}, {false, false, true});
    EXPECT_EQ(reorgauf(g<Folders>().recpfad, "R101"), Rewrite::Done);
    EXPECT_EQ(lineOrder("R101", "recpfad"), (std::vector<std::string>{"1.0000", "2.0000"}));
    const auto inode = [this] {
        struct stat st {};
        return ::stat(tablePath("R101", "recpfad").c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before101 = inode();
    EXPECT_EQ(reorgauf(g<Folders>().recpfad, "R101"), Rewrite::Done);
    EXPECT_EQ(inode(), before101);
    expectIndexesAgree("R101", "recpfad");
}

// Killed at any write of the rewrite: the document is the old one or the new one, with
// its index agreeing.
TEST_F(JobFilesTest, ARewriteKilledAtAnyWriteLeavesTheOldOrTheNewDocument) {
    const std::vector<std::string> oldOrder{"3.0000", "1.0000", "2.0000*"};
    const std::vector<std::string> newOrder{"1.0000", "3.0000"};
    int writes = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        dbf::workspace().closeAll();
        std::filesystem::remove(tablePath("R7", "recpfad"));
        document("R7", "recpfad", {3, 1, 2}, {false, false, true});
        const pid_t pid = ::fork();
        if (pid == 0) {
            static int left;
            left = at;
            dbf::testing::beforeWrite = [] {
                if (--left == 0) ::kill(::getpid(), SIGKILL);
            };
            reorgauf(g<Folders>().recpfad, "R7");
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status);
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(tablePath("R7", "recpfad"), "R7", dbf::OpenMode::Exclusive));
        a.close();
        const auto order = lineOrder("R7", "recpfad");
        EXPECT_TRUE(order == oldOrder || order == newOrder) << ::testing::PrintToString(order);
        if (order == newOrder) expectIndexesAgree("R7", "recpfad");
        if (!killed) {
            EXPECT_EQ(order, newOrder);
            writes = at;
            break;
        }
        if (at > 200) break;
    }
    EXPECT_GT(writes, 2);
}

// A full disk: the document stays as it was and the user is told; held by another
// workstation: unchanged and answered as held.
TEST_F(JobFilesTest, AFullDiskOrAnotherWorkstationLeaveTheDocumentAsItWas) {
    document("A55", "angpfad", {2, 1});
    struct FullDisk : dbf::testing::FileWatch {
        void write(int fd, std::uint64_t, const void*, std::size_t) override {
            char link[PATH_MAX] = {};
            const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
            const std::string file = xb::upper(n > 0 ? std::string(link, std::size_t(n)) : std::string());
            if (file.find("/A55") != std::string::npos && file.find(".JNL") == std::string::npos)
                throw dbf::Error(file, "Auf dem Datenträger ist kein Platz mehr");
        }
        void resize(int, std::uint64_t) override {}
        void synced(int) override {}
    } full;
    script.message("H3001");
    const testsupport::ScopedHook watching(dbf::testing::watch, &full);
    std::string why;
    EXPECT_EQ(reorgauf(g<Folders>().angpfad, "A55", &why), Rewrite::Failed);
    watching.restore();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_NE(why.find("kein Platz"), std::string::npos) << why;
    EXPECT_EQ(lineOrder("A55", "angpfad"), (std::vector<std::string>{"2.0000", "1.0000"}));

    OtherWorkstation other(OtherWorkstation::opens(tablePath("A55", "angpfad"), dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    g<Network>().netdf = 0;
    EXPECT_EQ(reorgauf(g<Folders>().angpfad, "A55", &why), Rewrite::Held);
    EXPECT_EQ(lineOrder("A55", "angpfad"), (std::vector<std::string>{"2.0000", "1.0000"}));
}

// The range of the stage: both 0 and a negative first job end it with a message, a first
// above the last takes the first alone, deleted jobs are passed over; a document held
// elsewhere is named and the others are done; "Abbruch" stops between jobs and a
// resumed stage goes on after the jobs done.
TEST_F(JobFilesTest, TheStageTakesTheRangeOfJobs) {
    std::vector<Row> jobs;
    std::vector<bool> deleted;
    for (int j = 1; j <= 12; ++j) {
        jobs.push_back({{"VORGANG", Value(j)}, {"PERSNR", Value("00001")}, {"KURZNAME", Value("JOB")}});
        deleted.push_back(j == 3 || j == 4);
    }
    append("VORDAT", "stpfad", jobs, deleted);
    struct Case {
        int first, last;
        const char* message;  // the message shown, or none
        std::vector<int> done;
    };
    const std::vector<Case> cases = {
        {0, 0, "Keine Aufträge ausgewählt", {}},
        {-3, 3, "Keine Aufträge ausgewählt", {}},
        {-3, 0, "Keine Aufträge ausgewählt trotz Auswahl Auftragsdateien", {}},
        {7, 0, nullptr, {7}},
        {12, 10, nullptr, {12}},
        {0, 5, nullptr, {1, 2, 5}},
        {50, 60, nullptr, {}},
    };
    RunAnswers answers;
    answers.aufantwort = "J";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " bis " + std::to_string(c.last));
        for (int j = 1; j <= 12; ++j) {
            std::filesystem::remove(tablePath("V" + std::to_string(j), "vorpfad"));
            document("V" + std::to_string(j), "vorpfad", {2, 1});
        }
        script.dialog("").type("datei1", std::to_string(c.first)).type("datei2", std::to_string(c.last)).press("OK");
        if (c.message) script.message("H3004");
        StepContext ctx;
        RunReport report;
        EXPECT_EQ(jobFilesStage(answers, ctx, report), StepResult::Done);
        EXPECT_TRUE(script.done()) << script.transcript();
        if (c.message) {
            const auto& lines = script.record().back().lines;
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return xb::rtrim(l) == c.message; }))
                << script.transcript();
        }
        std::vector<int> done;
        for (int j = 1; j <= 12; ++j)
            if (lineOrder("V" + std::to_string(j), "vorpfad").front() == "1.0000") done.push_back(j);
        EXPECT_EQ(done, c.done);
    }

    // Held, and stopped after two jobs; then resumed.
    for (int j = 1; j <= 12; ++j) {
        std::filesystem::remove(tablePath("V" + std::to_string(j), "vorpfad"));
        document("V" + std::to_string(j), "vorpfad", {2, 1});
    }
    g<Network>().netdf = 0;
    std::set<std::string> finished;
    StepContext ctx;
    int looks = 0;
    ctx.cancelled = [&] { return ++looks > 2; };
    ctx.finished = [&](const std::string& what) { finished.insert(what); };
    {
        OtherWorkstation other(OtherWorkstation::opens(tablePath("V2", "vorpfad"), dbf::OpenMode::Shared));
        ASSERT_TRUE(other.held());
        script.dialog("").type("datei1", "1").type("datei2", "12").press("OK");
        RunReport report;
        EXPECT_EQ(jobFilesStage(answers, ctx, report), StepResult::Stopped);
        std::string lines;
        for (const auto& l : report.lines()) lines += l + "\n";
        EXPECT_NE(lines.find("V2 (von einer anderen Anwendung im Netz gesperrt) übersprungen"), std::string::npos)
            << lines;
        EXPECT_NE(report.stoppedWhy().find("vor AUFTRAG 5"), std::string::npos) << report.stoppedWhy();
        EXPECT_FALSE(report.nothingSkipped());
    }
    EXPECT_EQ(finished, (std::set<std::string>{"AUFTRAG 1", "AUFTRAG 2"}));
    EXPECT_EQ(lineOrder("V5", "vorpfad").front(), "2.0000");
    ctx.cancelled = [] { return false; };
    ctx.finishedBefore = [&](const std::string& what) { return finished.count(what) > 0; };
    script.dialog("").type("datei1", "1").type("datei2", "12").press("OK");
    RunReport report;
    EXPECT_EQ(jobFilesStage(answers, ctx, report), StepResult::Done);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(lineOrder("V2", "vorpfad").front(), "2.0000");  // held then, not taken again
    EXPECT_EQ(lineOrder("V12", "vorpfad").front(), "1.0000");
    EXPECT_NE(report.lines().front().find("AUFTRAGSDATEIEN: 8 Sätze vorher"), std::string::npos)
        << report.lines().front();
}

// The stage over many edited documents switches them in batches of about 1,500 records:
// its syncs grow with the batches, not with the documents (10 + records/500 at most).
TEST_F(JobFilesTest, TheStageSyncsPerBatchNotPerDocument) {
    constexpr int kJobs = 40, kLines = 50;
    jobMasters(kJobs);
    std::vector<int> backwards;
    for (int l = kLines; l >= 1; --l) backwards.push_back(l);
    dbf::setSyncedChanges(false);  // the documents made fast
    for (int j = 1; j <= kJobs; ++j) indexedDocument("V" + std::to_string(j), "vorpfad", backwards);
    dbf::setSyncedChanges(true);
    StepContext ctx;
    const std::uint64_t before = os::syncCount();
    EXPECT_EQ(stage(script, 1, kJobs, ctx), StepResult::Done);
    EXPECT_LE(os::syncCount() - before, 10u + kJobs * kLines / 500);
    EXPECT_TRUE(script.done()) << script.transcript();
    for (int j = 1; j <= kJobs; ++j) {
        const std::vector<std::string> order = lineOrder("V" + std::to_string(j), "vorpfad");
        ASSERT_EQ(order.size(), std::size_t(kLines));
        EXPECT_TRUE(order.front() == "1.0000" && order.back() == "50.0000") << j;
        expectIndexesAgree("V" + std::to_string(j), "vorpfad");
    }
}

// The stage killed, or cut off by a power failure that loses what the document folders
// had not synced (their names too), at writes spread over all it makes: every document
// is then its old file or its new one, whole, with its index agreeing, and all are new
// once the stage returned. VEQ_CRASH_EVERY: at every write.
TEST_F(JobFilesTest, TheStageCutOffAnywhereLeavesEachDocumentOldOrNew) {
    constexpr int kJobs = 6;
    jobMasters(kJobs);
    const std::vector<std::string> oldV{"3.0000", "1.0000", "4.0000*", "2.0000"}, newV{"1.0000", "2.0000", "3.0000"};
    const std::vector<std::string> oldR{"2.0000", "1.0000"}, newR{"1.0000", "2.0000"};
    const auto make = [&] {
        dbf::workspace().closeAll();
        dbf::setSyncedChanges(false);
        for (const char* var : {"vorpfad", "recpfad"})
            for (const auto& e : std::filesystem::directory_iterator(os::native(folderOf(var))))
                if (std::string("VR").find(char(std::toupper(e.path().filename().string()[0]))) != std::string::npos)
                    std::filesystem::remove(e.path());
        for (int j = 1; j <= kJobs; ++j) {
            indexedDocument("V" + std::to_string(j), "vorpfad", {3, 1, 4, 2}, {false, false, true, false});
            if (j % 2 == 0) indexedDocument("R" + std::to_string(j), "recpfad", {2, 1});
        }
        dbf::setSyncedChanges(true);
        os::forgetListings();
    };
    const auto work = [&](const crashtest::Committed& committed) {
        StepContext ctx;
        if (stage(script, 1, kJobs, ctx) != StepResult::Done) throw std::runtime_error("stage not done");
        committed("#done");
        if (dbf::testing::beforeWrite) dbf::testing::beforeWrite();  // the moment after the end
    };
    const auto check = [&](const crashtest::WriterRun& r, const std::string& what) {
        dbf::workspace().closeAll();
        os::forgetListings();
        for (int j = 1; j <= kJobs; ++j)
            for (const char* kind : j % 2 == 0 ? std::vector<const char*>{"V", "R"} : std::vector<const char*>{"V"}) {
                const bool v = kind[0] == 'V';
                const std::string name = kind + std::to_string(j), var = v ? "vorpfad" : "recpfad";
                {
                    // Opened alone, as the next opener settles it: its index unopened, whose
                    // check would rebuild it.
                    dbf::Workspace ws;
                    ASSERT_TRUE(ws.select(1).open(tablePath(name, var), name, dbf::OpenMode::Exclusive)) << what;
                }
                const std::vector<std::string> order = lineOrder(name, var);
                const std::vector<std::string>&was = v ? oldV : oldR, &now = v ? newV : newR;
                EXPECT_TRUE(order == now || (order == was && r.committed.empty()))
                    << what << ": " << name << " " << ::testing::PrintToString(order);
                SCOPED_TRACE(what + ": " + name);
                expectIndexesAgree(name, var);
            }
    };
    make();
    const crashtest::WriterRun full = crashtest::runWriter(work, {});
    ASSERT_FALSE(full.killed);
    check(full, "not cut");
    const int step = std::getenv("VEQ_CRASH_EVERY") ? 1 : std::max(1, full.writes / 30);
    for (int at = 1; at <= full.writes && !HasFailure(); at += step) {
        make();
        const crashtest::WriterRun killed = crashtest::runWriter(work, [at] { crashtest::killAtWrite(at); });
        ASSERT_TRUE(killed.killed);
        check(killed, "killed at write " + std::to_string(at) + " of " + std::to_string(full.writes));
        make();
        std::vector<crashtest::PowerCut::Folder> folders;
        for (const char* var : {"vorpfad", "recpfad"}) {
            std::string f = os::native(folderOf(var));
            if (!f.empty() && f.back() == '/') f.pop_back();
            folders.push_back({f, true});
        }
        const std::uint64_t seed = 0x5DEECE66DULL * std::uint64_t(at) * 4 + std::uint64_t(at % 4);
        crashtest::PowerCut cut(folders, at, seed);
        const crashtest::WriterRun r = crashtest::runWriter(work, [&] { crashtest::PowerCut::arm(cut); });
        ASSERT_TRUE(r.killed);
        check(r, "power cut at write " + std::to_string(at) + " (seed " + std::to_string(seed) + ")");
    }
}

}  // namespace
}  // namespace veq::test
