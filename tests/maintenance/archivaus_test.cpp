// An archived job back into the working folders: its tables in line order, its job
// master restored or added, asked before a working table or another job is overwritten,
// deleted in the archive only when all of it came back.
#include "maintenance/archive_fixture.h"

#include "data/workstation.h"
#include "dbf/tablechange.h"
#include "maintenance/archiv.h"
#include "maintenance/archivaus.h"
#include "state/areas.h"
#include "support/seekpass.h"

namespace veq::test {
namespace {

class TakeOut : public ArchiveTest {
protected:
    TakeOut() {
        customer("12", "MUSTER", "Muster GmbH");
        job(1000, "12", "MUSTER", "VRM");
        openMasters();
        ArchivingAnswers keep;
        keep.aufdele = "N";
        EXPECT_EQ(archiveJobs({1000}, keep, av).jobs, 1);
    }
    std::string working(const std::string& kind) const { return documentFolder(kind) + kind + "1000"; }
    std::string archived(const std::string& kind) const { return av.ofKind(kind) + kind + "1000"; }
    std::vector<Text> live() const { return rows(g<Folders>().stpfad + "VORDAT"); }
};

TEST_F(TakeOut, TheJobComesBackWholeAndLeavesTheArchiveOnRequest) {
    TakeOutAnswers a;
    a.santwort = "J";
    a.rantwort = "J";
    const MoveSummary s = srueberJob(1000, a, av);
    EXPECT_EQ(s.jobs, 1);
    for (const char* kind : {"V", "R", "M"}) {
        ASSERT_TRUE(exists(working(kind))) << kind;
        EXPECT_TRUE(exists(working(kind), ".NTX")) << kind;
        EXPECT_EQ(rows(working(kind)).size(), 2u) << kind;
    }
    EXPECT_FALSE(exists(archived("V"))) << "deleted in the archive";
    EXPECT_FALSE(exists(archived("R")));
    EXPECT_TRUE(exists(archived("M"))) << "the measurements stay in the archive";
    EXPECT_TRUE(rows(av.stamm + "AVORDAT").empty());
    const auto jobs = live();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].at("V"), "J");
    EXPECT_EQ(jobs[0].at("R"), "J");
    EXPECT_EQ(jobs[0].at("A"), "N");
    EXPECT_EQ(jobs[0].at("LS"), "");
}

TEST_F(TakeOut, ARefusedOverwriteKeepsTheWorkingTableAndTheArchive) {
    document("R", 1000, 5, false);  // a working invoice made meanwhile
    script.dialog("31529").type("antwort9", "N").press("OK");
    TakeOutAnswers a;
    a.santwort = "J";
    a.rantwort = "J";
    srueberJob(1000, a, av);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(rows(working("R")).size(), 5u) << "not overwritten";
    EXPECT_EQ(rows(working("V")).size(), 2u) << "the other kinds still came back";
    EXPECT_TRUE(exists(archived("V"))) << "nothing deleted in the archive after a refusal";
    EXPECT_TRUE(exists(archived("R")));
    EXPECT_EQ(rows(av.stamm + "AVORDAT").size(), 1u);
    EXPECT_EQ(live().at(0).at("R"), "J") << "the working invoice is there";
}

TEST_F(TakeOut, ANumberNowAnotherJobsIsAskedFirst) {
    // Job 1000 was deleted and its number given to another customer's job.
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    jobs.setOrder(1);
    ASSERT_TRUE(jobs.seek(testsupport::seekPass(), n(1000), false));
    ASSERT_TRUE(jobs.lockRecord());
    jobs.fieldPut("PERSNR", t("77"));
    jobs.fieldPut("KURZNAME", t("NEUKUNDE"));
    jobs.unlock();
    script.dialog("H31503").check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("NEUKUNDE"), std::string::npos) << d.dump();
    }).type("antwort9", "N").press("OK");
    const MoveSummary s = srueberJob(1000, TakeOutAnswers{}, av);
    EXPECT_EQ(s.jobs, 0);
    EXPECT_FALSE(exists(working("V")));
    EXPECT_EQ(live().at(0).at("KURZNAME"), "NEUKUNDE");
}

// The number taken out is asked again inside the change that writes the job master:
// another workstation that gives it meanwhile (a job import, a new job under it, here
// while the take-out asks about a working table) keeps it, and no second job 1000 is
// made; the job stays in the archive.
TEST_F(TakeOut, ANumberGivenMeanwhileAtAnotherWorkstationMakesNoSecondJob) {
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    jobs.setOrder(1);
    ASSERT_TRUE(jobs.seek(testsupport::seekPass(), n(1000), false));
    ASSERT_TRUE(jobs.lockRecord());
    jobs.fieldPut("VORGANG", n(1001));  // the live job renumbered: 1000 is free when asked
    jobs.unlock();
    document("R", 1000, 5, false);
    const std::string vordat = g<Folders>().stpfad + "VORDAT";
    std::unique_ptr<OtherWorkstation> other;
    script.dialog("31529").check([&](ui::Dialog&) {
        other = std::make_unique<OtherWorkstation>([vordat] {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (!a.open(file(vordat), "VORDAT", dbf::OpenMode::Shared)) return false;
            a.addIndex(file(vordat, ".NTX"));
            {
                const dbf::TableChange change(a);
                if (!a.appendBlank()) return false;
                a.fieldPut("VORGANG", n(1000));
                a.fieldPut("KURZNAME", t("IMPORT"));
            }
            a.unlock();
            return true;
        });
        ASSERT_TRUE(other->held());
    }).type("antwort9", "J").press("OK");
    TakeOutAnswers a;
    a.santwort = "J";
    a.rantwort = "J";
    const MoveSummary s = srueberJob(1000, a, av);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(s.jobs, 0);
    ASSERT_EQ(s.skipped.size(), 1u);
    EXPECT_NE(s.skipped[0].find("vergeben"), std::string::npos) << s.skipped[0];
    int thousands = 0;
    for (const Text& r : live()) thousands += r.at("VORGANG") == "1000";
    EXPECT_EQ(thousands, 1) << "one job 1000, the other workstation's";
    EXPECT_EQ(rows(av.stamm + "AVORDAT").size(), 1u) << "the job stays in the archive";
}

// Another workstation holds the place of the job master that would replace the live one,
// or the archive's record that is to go: the take-out says which, and leaves the job as
// it was, live and in the archive, no document copied back.
TEST_F(TakeOut, ARefusedLockLeavesTheJobAsItWas) {
    const std::string vordat = g<Folders>().stpfad + "VORDAT";
    struct Case {
        std::string table;
        std::uint32_t record;
        const char* said;
    };
    for (const Case& c : std::vector<Case>{
             {vordat, static_cast<std::uint32_t>(rows(vordat, true).size() + 1), "Auftragsstamm"},
             {av.stamm + "AVORDAT", 1, "Archivstamm"}}) {
        OtherWorkstation other(OtherWorkstation::locksRecord(file(c.table), c.record));
        ASSERT_TRUE(other.held());
        TakeOutAnswers a;
        a.santwort = "J";
        a.rantwort = "J";
        const MoveSummary s = srueberJob(1000, a, av);
        EXPECT_EQ(s.jobs, 0) << c.said;
        ASSERT_EQ(s.skipped.size(), 1u) << c.said;
        EXPECT_NE(s.skipped[0].find(c.said), std::string::npos) << s.skipped[0];
        const auto jobs = live();
        ASSERT_EQ(jobs.size(), 1u) << "the live record kept";
        EXPECT_EQ(jobs[0].at("V"), "A") << c.said;
        for (const char* kind : {"V", "R"}) {
            EXPECT_FALSE(exists(working(kind))) << c.said << ": nothing copied back";
            EXPECT_TRUE(exists(archived(kind))) << c.said << ": nothing deleted in the archive";
        }
        EXPECT_EQ(rows(av.stamm + "AVORDAT").size(), 1u);
    }
}

TEST_F(TakeOut, FromTheMenuWithTheArchivedJobTyped) {
    script.dialog("H31531").type("cnummerdf", "1000").type("santwort", "J").type("rantwort", "N").key(ui::key::PgDn);
    auto& said_ = script.message("H31598");
    script.dialog("H31599").type("antwort", "N").key(ui::key::Enter);
    archivaus();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(said(said_.lines(), "1 Auftrag zurückgeholt")) << script.transcript();
    EXPECT_TRUE(said(said_.lines(), "wiederhergestellt"));
    EXPECT_TRUE(exists(working("V")));
    EXPECT_TRUE(exists(archived("V"))) << "kept in the archive";
}

}  // namespace
}  // namespace veq::test
