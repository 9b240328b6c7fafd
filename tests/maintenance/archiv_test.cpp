// Jobs into the archive: the choices, the run over each job whole or not at all, the
// masters carried across and deleted as answered, the closing question.
#include "maintenance/archive_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include "data/workstation.h"
#include "dbf/filelock.h"
#include "maintenance/archiv.h"
#include "os/syncs.h"
#include "state/areas.h"
#include "state/framestate.h"
#include "support/filerights.h"
#include "support/scopedhook.h"
#include "support/seekpass.h"

namespace veq::test {
namespace {

// Three customers and four live jobs, on which the tests run the archiving and then compare job
// masters, customers and document tables. The numbers 12, 120 and 1234 begin alike, so a choice
// that matched by the start of a number would take too many jobs. live() and archivedJobs() read
// the tables from disk through rows(), past the workspace, so a test sees what was written. The
// records must be made before openMasters(), because append() opens the masters exclusively.
class Archiving : public ArchiveTest {
protected:
    Archiving() {
        customer("12", "MUSTER", "Muster GmbH");
        customer("120", "HUNDERT", "Hundert KG");
        customer("1234", "VIELE", "Viele AG");
        // job() gives R the letter D and the other lettered kinds a job has J; kinds it has not
        // get N, and AB and LS get D. The tests compare these letters before and after a run.
        job(1000, "12", "MUSTER", "VR");
        job(1003, "120", "HUNDERT", "VAM");
        // Undated, so a choice by date must pass it over. It is also the second job of customer
        // 12, whose record therefore cannot go with job 1000.
        job(1050, "12", "MUSTER", "V", 2, xb::Date());
        job(1200, "1234", "VIELE", "V", 2, xb::Date::fromYmd(2024, 1, 1));
    }
    // In record order, not index order, so live()[0] is job 1000 as long as its master record is
    // kept.
    std::vector<Text> live() const { return rows(g<Folders>().stpfad + "VORDAT"); }
    std::vector<Text> archivedJobs() const { return rows(av.stamm + "AVORDAT"); }
    static std::vector<std::string> numbers(const std::vector<Text>& jobs) {
        std::vector<std::string> out;
        for (const Text& j : jobs) out.push_back(j.at("VORGANG"));
        return out;
    }
    static std::vector<double> nums(std::initializer_list<double> l) { return l; }
    static std::string numberText(double n) { return xb::alltrim(xb::str(n, 10, 0)); }
    // A stem without extension, as exists() and rows() want it: kind V of job 1000 gives the
    // folder vorpfad followed by V1000.
    std::string working(const std::string& kind, const std::string& job) const {
        return documentFolder(kind) + kind + job;
    }
    std::string archived(const std::string& kind, const std::string& job) const { return av.ofKind(kind) + kind + job; }
};

TEST_F(Archiving, TheChoicesTakeWhatTheyName) {
    openMasters();
    // 1050 has no date and is taken all the same: here the number alone decides, with both bounds
    // included.
    EXPECT_EQ(jobsInRange(1000, 1100), nums({1000, 1003, 1050}));
    EXPECT_EQ(jobsInRange(1003, 1003), nums({1003}));
    // Bounds the wrong way round choose nothing; they are not swapped.
    EXPECT_TRUE(jobsInRange(1000, 999).empty());
    EXPECT_EQ(jobsOfCustomer("12"), nums({1000, 1050})) << "not 120 nor 1234";
    EXPECT_EQ(jobsOfCustomer("120"), nums({1003}));
    // Dates: an empty bound is open, an undated job is never chosen by date.
    EXPECT_EQ(jobsDated(xb::Date(), xb::Date()), nums({1000, 1003, 1200}));
    // Jobs 1000 and 1003 carry the default date of job(), 4 May 2020, and 1200 has 1 January 2024,
    // so a bound in 2021 parts them.
    EXPECT_EQ(jobsDated(xb::Date(), xb::Date::fromYmd(2021, 1, 1)), nums({1000, 1003}));
    EXPECT_EQ(jobsDated(xb::Date::fromYmd(2021, 1, 1), xb::Date()), nums({1200}));
    EXPECT_TRUE(jobsDated(xb::Date::fromYmd(2025, 1, 1), xb::Date::fromYmd(2021, 1, 1)).empty());
}

TEST_F(Archiving, AJobMovesWholeWithItsMasters) {
    openMasters();
    ArchivingAnswers keep;
    // "N" keeps the job masters live after the move, so that the letters the run writes into them
    // can be read below.
    keep.aufdele = "N";
    const MoveSummary s = archiveJobs(nums({1000, 1003}), keep, av);
    EXPECT_EQ(s.jobs, 2);
    // front() is evaluated only when the expectation fails, and then the list has an entry.
    EXPECT_TRUE(s.skipped.empty()) << s.skipped.front();
    for (const auto& [kind, job] : std::vector<std::pair<std::string, std::string>>{
             {"V", "1000"}, {"R", "1000"}, {"V", "1003"}, {"A", "1003"}, {"M", "1003"}}) {
        EXPECT_FALSE(exists(working(kind, job))) << kind << job;
        EXPECT_FALSE(exists(working(kind, job), ".NTX")) << kind << job;
        ASSERT_TRUE(exists(archived(kind, job))) << kind << job;
        EXPECT_TRUE(exists(archived(kind, job), ".NTX")) << kind << job;
        // job() writes two lines for each document, so a copy with another count has lost or
        // doubled some.
        EXPECT_EQ(rows(archived(kind, job)).size(), 2u) << kind << job;
    }
    EXPECT_FALSE(exists(archived("A", "1000"))) << "a kind the job has not";
    const auto jobs = live();
    ASSERT_EQ(jobs.size(), 4u);
    // Record 0 is job 1000 with kinds V and R: their J and D have become A, for moved to the
    // archive, while AB and LS lose the D they were given.
    EXPECT_EQ(jobs[0].at("V"), "A");
    EXPECT_EQ(jobs[0].at("R"), "A");
    EXPECT_EQ(jobs[0].at("A"), "N") << "a kind not moved keeps its letter";
    EXPECT_EQ(jobs[0].at("LS"), "");
    EXPECT_EQ(jobs[0].at("AB"), "");
    const auto arch = archivedJobs();
    ASSERT_EQ(numbers(arch), (std::vector<std::string>{"1000", "1003"}));
    EXPECT_EQ(arch[0].at("R"), "D") << "the archived record keeps the letters from before";
    // The two jobs belong to customers 12 and 120, and each customer goes into the archive with
    // his job.
    EXPECT_EQ(rows(av.stamm + "APERSDAT").size(), 2u);
}

// A job's tables only the office's group reads (0660): their copies in the archive are
// read by that group only, their indexes too, under the usual umask.
TEST_F(Archiving, TheArchiveCopyOfATableOnlyItsGroupReadsIsReadByNoOneElse) {
    // Under this umask a file newly made with the usual 0666 comes out as 0644, and even one asked
    // for with 0660 as 0640. The expected 0660 is reached only if the run sets the rights of the
    // copy itself.
    const testsupport::ScopedUmask mask(022);
    // Only the live tables are changed, not their indexes, yet the archive's .NTX files are
    // expected at 0660 as well.
    for (const char* kind : {"V", "R"}) fs::permissions(os::native(working(kind, "1000") + ".DBF"), fs::perms(0660));
    openMasters();
    ArchivingAnswers keep;
    keep.aufdele = "N";
    const MoveSummary s = archiveJobs(nums({1000}), keep, av);
    ASSERT_EQ(s.jobs, 1);
    for (const char* kind : {"V", "R"})
        for (const char* ext : {".DBF", ".NTX"}) {
            const std::string copy = os::native(archived(kind, "1000") + ext);
            ASSERT_TRUE(fs::exists(copy)) << copy;
            EXPECT_EQ(testsupport::permissionsOf(copy), 0660u) << copy;
        }
}

// A batch pays its syncs once, not once for each job or file it moves: the copies of
// every job are made safe with their names together, whatever their number.
TEST_F(Archiving, ABatchsSyncsDoNotGrowWithItsJobs) {
    for (double n = 2000; n <= 2005; ++n) job(n, "12", "MUSTER", "VAR");
    openMasters();
    ArchivingAnswers keep;
    keep.aufdele = "N";
    ASSERT_EQ(archiveJobs(nums({2000}), keep, av).jobs, 1);  // the masters' journals made
    struct Syncs {
        std::uint64_t all, folders;
    };
    // The counters run on through the whole process, so the cost of one batch is the difference
    // between the readings before and after it.
    const auto archiving = [&](const std::vector<double>& jobs) {
        const Syncs before{os::syncCount(), os::folderSyncCount()};
        EXPECT_EQ(archiveJobs(jobs, keep, av).jobs, static_cast<int>(jobs.size()));
        return Syncs{os::syncCount() - before.all, os::folderSyncCount() - before.folders};
    };
    const Syncs one = archiving(nums({2001}));
    // Four jobs of three kinds make twelve tables against three in the batch before; equal counts
    // show that no sync hangs on a single job or table.
    const Syncs four = archiving(nums({2002, 2003, 2004, 2005}));
    EXPECT_EQ(four.all, one.all) << "one job " << one.all << ", four jobs " << four.all;
    EXPECT_EQ(four.folders, one.folders);
    EXPECT_EQ(one.folders, 0u) << "the copies' names are safe with the disk's sync, the journals' once made";
}

// A line marked deleted stays behind: the archive's copy holds the others only.
TEST_F(Archiving, ADeletedLineIsNotArchived) {
    dbf::WorkArea& a = dbf::workspace().select(0);
    // Opened exclusively, and closed again before the run, since a working table that is still
    // open elsewhere can keep its job from moving.
    ASSERT_TRUE(a.open(file(working("V", "1003")), "V1003", dbf::OpenMode::Exclusive));
    a.goTo(1);
    a.deleteRecord();
    a.close();
    openMasters();
    ASSERT_EQ(archiveJobs(nums({1003}), ArchivingAnswers{}, av).jobs, 1);
    // Deleted records are asked for too, so a count of 1 proves that the line was not copied at
    // all, rather than copied with its mark.
    const auto lines = rows(archived("V", "1003"), true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("APOS"), "200");
    EXPECT_EQ(rows(archived("A", "1003")).size(), 2u);
}

// The archived customer is written again only when the live one changed since.
TEST_F(Archiving, AnArchivedCustomerIsRewrittenOnlyWhenItChanged) {
    openMasters();
    ArchivingAnswers keep;
    keep.aufdele = "N";
    // Deleted records are counted as well. A rewrite marks the old record and adds a new one, so
    // the size tells how often customer 12 was written.
    auto customer12 = [this] {
        std::vector<Text> out;
        for (const Text& c : rows(av.stamm + "APERSDAT", true))
            if (c.at("PERSNR") == "12") out.push_back(c);
        return out;
    };
    EXPECT_EQ(archiveJobs(nums({1000, 1050}), keep, av).jobs, 2);
    EXPECT_EQ(customer12().size(), 1u) << "archived once, left as it was for the second job";
    dbf::WorkArea& customers = dbf::workspace().select(area::PERSDAT);
    customers.setOrder(1);
    // The seek goes by the order set just before. The record is then locked for the write and
    // unlocked before the run, which works on the same master.
    ASSERT_TRUE(customers.seek(testsupport::seekPass(), xb::Value(12.0, 0)));
    ASSERT_TRUE(customers.lockRecord());
    customers.fieldPut("TELEFON", xb::Value(std::string("030 123456")));
    customers.unlock();
    // The live record of job 1000 is still there because of aufdele "N", so the job can be run a
    // second time although its documents have already moved.
    EXPECT_EQ(archiveJobs(nums({1000}), keep, av).jobs, 1);
    const auto now = customer12();
    ASSERT_EQ(now.size(), 2u) << "replaced: the earlier record marked deleted";
    const auto visible = rows(av.stamm + "APERSDAT");
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].at("TELEFON"), "030 123456");
}

TEST_F(Archiving, BothDeletesWithTwoJobsOfOneCustomer) {
    openMasters();
    ArchivingAnswers both;
    both.persdele = "J";
    // Messages and dialogs are scripted before the run that shows them; the reference is read
    // afterwards, when its lines have been filled.
    auto& refused = script.message("31503");
    // After job 1000 the customer still has 1050, so his deletion is refused with a message. After
    // 1050 he has no job left and is deleted, within the same run.
    const MoveSummary s = archiveJobs(nums({1000, 1050}), both, av);
    EXPECT_TRUE(said(refused.lines(), "Löschung Kundennummer 12 nicht möglich")) << "the second job still there";
    EXPECT_EQ(numbers(live()), (std::vector<std::string>{"1003", "1200"}));
    std::vector<std::string> customers;
    for (const Text& c : rows(g<Folders>().stpfad + "PERSDAT")) customers.push_back(c.at("PERSNR"));
    EXPECT_EQ(customers, (std::vector<std::string>{"120", "1234"})) << "deleted after its last job";
    // The deletions stand in the order they happened: both jobs first, the customer last.
    EXPECT_EQ(s.masters, (std::vector<std::string>{"Auftrag 1000", "Auftrag 1050", "Kunde 12"}));
}

TEST_F(Archiving, AJobAnotherWorkstationHoldsStaysWholeLive) {
    openMasters();
    const std::string held = file(working("A", "1003"));
    // The other workstation keeps the table open until the end of the test, so the hold lasts
    // through the whole run. A shared open is enough to stop the job.
    OtherWorkstation other(OtherWorkstation::opens(held, dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    const MoveSummary s = archiveJobs(nums({1000, 1003}), ArchivingAnswers{}, av);
    EXPECT_EQ(s.jobs, 1);
    ASSERT_EQ(s.skipped.size(), 1u);
    EXPECT_NE(s.skipped[0].find("Auftrag 1003"), std::string::npos);
    // One table of the three is held, but V and M must stay as well: a job with a kind left behind
    // would be split between two places.
    for (const char* kind : {"V", "A", "M"}) {
        EXPECT_TRUE(exists(working(kind, "1003"))) << kind;
        EXPECT_FALSE(exists(archived(kind, "1003"))) << kind;
    }
    EXPECT_EQ(numbers(live()), (std::vector<std::string>{"1003", "1050", "1200"}));
    EXPECT_EQ(numbers(archivedJobs()), (std::vector<std::string>{"1000"}));
}

TEST_F(Archiving, AMissingArchiveFolderKeepsTheJobLive) {
    openMasters();
    // Removed only after openMasters(), so that the run itself meets the gap. Job 1000 has V and
    // R, and V must not be copied either.
    fs::remove_all(os::native(av.rec));
    const MoveSummary s = archiveJobs(nums({1000}), ArchivingAnswers{}, av);
    EXPECT_EQ(s.jobs, 0);
    ASSERT_EQ(s.skipped.size(), 1u);
    EXPECT_NE(s.skipped[0].find("Archivordner"), std::string::npos);
    EXPECT_TRUE(exists(working("V", "1000")));
    EXPECT_TRUE(exists(working("R", "1000")));
    EXPECT_FALSE(exists(archived("V", "1000")));
}

TEST_F(Archiving, AReusedNumberIsAskedBeforeItsArchivedJobIsReplaced) {
    archivedJob(1000, "99", "ANDERER", "V");
    openMasters();
    // "N" comes first because it leaves the job live for the second pass; after "J" there would be
    // nothing left to ask about.
    for (const char* answer : {"N", "J"}) {
        script.dialog("H31503").check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("ANDERER"), std::string::npos) << d.dump();
            EXPECT_NE(d.dump().find("MUSTER"), std::string::npos) << d.dump();
        }).type("antwort9", answer).press("OK");
        const MoveSummary s = archiveJobs(nums({1000}), ArchivingAnswers{}, av);
        EXPECT_EQ(s.jobs, std::string(answer) == "J" ? 1 : 0) << answer;
    }
    const auto arch = archivedJobs();
    ASSERT_EQ(arch.size(), 1u);
    EXPECT_EQ(arch[0].at("KURZNAME"), "MUSTER");
    EXPECT_EQ(rows(av.stamm + "AVORDAT", true).size(), 2u) << "the replaced record stays deleted";
}

// A copy that arrives with fewer records than the job's table holds (a disk that lost
// the last one: the copy's header, as written, counts one record less) is not put in
// the archive: the job stays live and whole, and the run names it.
TEST_F(Archiving, ACopyShortOfRecordsKeepsTheJobLive) {
    // Stands in for a bad disk: it changes the bytes of one write, the one that carries the record
    // count of the copy V1003, and lets the others pass.
    struct LosesARecord : dbf::testing::FileWatch {
        bool lost = false;
        void write(int fd, std::uint64_t off, const void* bytes, std::size_t len) override {
            // The hook is given a file descriptor only; the link under /proc/self/fd gives the
            // name of the file behind it.
            const std::string name = fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
            // A DBF header holds its record count in bytes 4 to 7, low byte first. A write is
            // taken only if it covers all four (off at most 4, end at least 8) and goes to a V1003
            // table under a name with ".~"; the live V1003 is left alone.
            if (lost || name.find(".~") == std::string::npos || xb::upper(name).rfind("V1003", 0) != 0 ||
                !xb::upper(name).ends_with(".DBF") || off > 4 || off + len < 8)
                return;
            // The buffer starts at file offset off, so the count lies 4 - off bytes into it. For
            // the two lines of this job its low byte goes from 2 to 1.
            auto* count = static_cast<unsigned char*>(const_cast<void*>(bytes)) + (4 - off);
            if (count[0] == 0) return;  // the header before any record
            --count[0];
            lost = true;
        }
        void resize(int, std::uint64_t) override {}
        void synced(int) override {}
    } disk;
    openMasters();
    // Set after openMasters() and taken off before the checks, so that only the writes of the run
    // pass through it.
    const testsupport::ScopedHook watching(dbf::testing::watch, &disk);
    const MoveSummary s = archiveJobs(nums({1003}), ArchivingAnswers{}, av);
    watching.restore();
    ASSERT_TRUE(disk.lost) << "the copy was written";
    EXPECT_EQ(s.jobs, 0);
    EXPECT_TRUE(said(s.skipped, "Auftrag 1003: nicht kopiert")) << ::testing::PrintToString(s.skipped);
    for (const char* kind : {"V", "A", "M"}) {
        EXPECT_EQ(rows(working(kind, "1003")).size(), 2u) << kind;
        EXPECT_FALSE(exists(archived(kind, "1003"))) << kind;
    }
    // Record 1 is job 1003; an A here would say that V had moved.
    EXPECT_EQ(live().at(1).at("V"), "J") << "the job's letters as they were";
    EXPECT_TRUE(archivedJobs().empty());
}

// A replacing record the archive refuses (another workstation holds the place it would
// take) leaves the record it was to replace and the job live; a customer the archive
// could not take is not deleted.
TEST_F(Archiving, ARefusedAppendKeepsTheRecordItWasToReplace) {
    // The same customer number as the live job 1000 but another short name, so that the record
    // which survives can be told from the one meant to replace it.
    archivedJob(1000, "12", "ALT", "V");
    // An earlier state of the live customer 120, his old telephone.
    append("APERSDAT", av.stamm, {{{"PERSNR", t("120")}, {"KURZNAME", t("HUNDERT")}, {"ADR1", t("Hundert KG")},
                                   {"ORT", t("Berlin")}, {"TELEFON", t("alt")}}});
    openMasters();
    struct Case {
        double job;
        const char* master;  // whose next record the other workstation holds
        const char* why;
    };
    const Case cases[] = {{1000, "AVORDAT", "Archivstamm"}, {1003, "APERSDAT", "Kunde im Archiv"},
                          {1200, "APERSDAT", "Kunde im Archiv"}};
    for (const Case& c : cases) {
        const std::string master = av.stamm + c.master, job = numberText(c.job);
        // An append takes the number after the last record, and deleted records count too. It is
        // worked out anew for each case, as an earlier case may have added a record.
        const auto next = static_cast<std::uint32_t>(rows(master, true).size() + 1);
        OtherWorkstation other(OtherWorkstation::locksRecord(file(master), next));
        ASSERT_TRUE(other.held()) << job;
        ArchivingAnswers both;
        // With persdele "J" the customer would be deleted along with his last job, so the refusal
        // must hold that back too.
        both.persdele = "J";
        const MoveSummary s = archiveJobs({c.job}, both, av);
        EXPECT_EQ(s.jobs, 0) << job;
        EXPECT_TRUE(said(s.skipped, "Auftrag " + job + ": " + c.why)) << job;
        EXPECT_TRUE(exists(working("V", job))) << job;
        const auto liveJobs = numbers(live());
        EXPECT_TRUE(std::find(liveJobs.begin(), liveJobs.end(), job) != liveJobs.end()) << job;
    }
    const auto arch = archivedJobs();
    ASSERT_EQ(arch.size(), 1u) << "the archived record 1000 kept";
    EXPECT_EQ(arch[0].at("KURZNAME"), "ALT");
    std::map<std::string, std::string> archivedCustomers;
    for (const Text& r : rows(av.stamm + "APERSDAT")) archivedCustomers[r.at("PERSNR")] = r.at("TELEFON");
    EXPECT_EQ(archivedCustomers["120"], "alt") << "kept";
    std::vector<std::string> customers;
    for (const Text& r : rows(g<Folders>().stpfad + "PERSDAT")) customers.push_back(r.at("PERSNR"));
    EXPECT_EQ(customers, (std::vector<std::string>{"12", "120", "1234"})) << "none deleted";
}

// A run killed at any write leaves each job whole in one place: in the archive with its
// working files gone, or live with every working file.
TEST_F(Archiving, AKilledRunLeavesEachJobWholeInOnePlace) {
    int killed = 0;
    // The installation is not made anew between rounds: each child starts from what the one before
    // left on disk.
    for (int killAt : {1, 5, 12, 25, 40, 60, 90}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Static, so that the lambda can reach them without a capture. They are changed in the
            // child only, so every round counts from zero.
            static int writes = 0;
            static int limit = 0;
            limit = killAt;
            dbf::testing::beforeWrite = [] {
                // _exit ends the process before this write, with no destructors run and no buffers
                // flushed, as a kill would. With a limit of 5, four writes have been made. Those
                // of openMasters() count as well.
                if (++writes >= limit) ::_exit(3);
            };
            try {
                openMasters();
                archiveJobs(nums({1000, 1003}), ArchivingAnswers{}, av);
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        for (const char* job : {"1000", "1003"}) {
            const std::string kinds = std::string(job) == "1000" ? "VR" : "VAM";
            bool allLive = true, allArchived = true;
            for (char k : kinds) {
                const std::string kind(1, k);
                allLive = allLive && exists(working(kind, job));
                // Archived means the copy is there with both its lines and the working table is
                // gone; a table found in both places does not pass.
                allArchived = allArchived && exists(archived(kind, job)) && !exists(working(kind, job)) &&
                              rows(archived(kind, job)).size() == 2u;
            }
            EXPECT_TRUE(allLive || allArchived) << "killed at write " << killAt << ", job " << job;
        }
        // Status 0 means the child reached its end with fewer writes than the limit, so higher
        // limits would cut nothing either.
        if (WEXITSTATUS(status) == 0) break;  // the run ended before that write
        ++killed;
    }
    // Without this the test could pass with hardly a run having been cut.
    EXPECT_GE(killed, 3) << "the run was cut at several of its writes";
}

TEST_F(Archiving, APassFromTheMenuThenASecondWithoutHit) {
    // Three passes follow, chosen by number (A), by customer (K) and by date (D). The answer to
    // 31502 decides whether another pass begins.
    script.dialog("H31500").type("filter", "A").press("OK");
    script.dialog("H31501").type("cnummerdf", "1000").type("cnummer1df", "1003").type("aufdele", "J").press("OK");
    auto& summary = script.message("H31599");
    script.dialog("31502").type("antwort", "J").key(ui::key::Enter);
    script.dialog("H31500").type("filter", "K").press("OK");
    // Tab leaves the number field, and the dialog must then show the name that belongs to it.
    script.dialog("H31501").type("persnrsuch", "1234").key(ui::key::Tab).check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("Viele AG"), std::string::npos) << d.dump();
    }).press("OK");
    // 1234's job, now a second pass: dated and within no range typed, it would go; the
    // first pass's jobs are not archived again.
    auto& second = script.message("H31599");
    script.dialog("31502").type("antwort", "J").key(ui::key::Enter);
    script.dialog("H31500").type("filter", "D").press("OK");
    // Later than any job's date, and the undated 1050 is never chosen by date, so this pass finds
    // nothing and tells so with H3199.
    script.dialog("H31501").type("datvordf", "01.01.2030").press("OK");
    script.message("H3199");
    script.dialog("31502").type("antwort", "N").key(ui::key::Enter);
    ARCHIVERF();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(said(summary.lines(), "2 Aufträge archiviert")) << script.transcript();
    EXPECT_TRUE(said(second.lines(), "1 Auftrag archiviert"));
    // 1050 alone was in none of the three choices.
    EXPECT_EQ(numbers(live()), (std::vector<std::string>{"1050"}));
    EXPECT_EQ(numbers(archivedJobs()), (std::vector<std::string>{"1000", "1003", "1200"}));
    EXPECT_EQ(g<FrameState>().pselect, area::PERSDAT);
}

}  // namespace
}  // namespace veq::test
