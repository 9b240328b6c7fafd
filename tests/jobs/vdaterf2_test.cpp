// The job master reorganisation: the status letters derived from the document tables in
// the kinds' folders and the archive.
#include <gtest/gtest.h>

#include "data/workstation.h"
#include "job_fixture.h"
#include "jobs/vdaterf2.h"
#include "os/syncs.h"
#include "ui/keys.h"
#include "state/dialogstate.h"
#include "state/folders.h"

namespace veq {
namespace {

using test::day;
using test::Job;

// Each test queues the windows and messages it expects in `script` before calling `vdaterf2()`,
// and `script.verify()` at the end checks that they were met.
class Vdaterf2 : public test::JobFixture {
protected:
    ui::headless::Script script;
    void SetUp() override { kindFolders(); }
    // `letters` names just the fields a test cares about; a status letter left out starts as "N",
    // which the checks on "V" of job 10001 rely on.
    Job job(int nr, test::Row letters) { return {nr, "00001", "MEIER", "", day(1, 2, 2024), "N", "N", std::move(letters)}; }
    void confirm(const std::string& answer = "J") {
        script.dialog("H0730").type("antwort", answer).press("OK");
    }
};

TEST_F(Vdaterf2, LettersFollowTheTablesOnDisk) {
    // The starting letters mostly disagree with the tables placed below, so a letter that ends up
    // right was derived from the folders. Job 10004 claims a "G" document but gets no table at
    // all.
    makeJobs({job(10001, {{"R", xb::Value("D")}, {"RNR", xb::Value("R-17")}}),
              job(10002, {{"R", xb::Value("D")}, {"RNR", xb::Value("R-18")}}),
              job(10003, {{"A", xb::Value("A")}}),
              job(10004, {{"G", xb::Value("J")}}),
              job(10005, {{"V", xb::Value(" ")}, {"AB", xb::Value("J")}, {"LS", xb::Value("D")}}),
              job(10006, {{"L", xb::Value("N")}, {"V", xb::Value("D")}})});
    document("RECHNUNG", "R", 10001);
    document("ARCHIV\\REC", "R", 10002);
    document("ANGEBOT", "A", 10003);
    document("VORGANG", "V", 10005);
    document("LV", "L", 10006);
    document("ARCHIV\\VOR", "V", 10006);
    confirm();
    auto& done = script.message("H0731");
    vdaterf2();
    EXPECT_EQ(test::shownLines(done),
              (std::vector<std::string>{"Die Aktualisierung der Auftragsstammdaten ist abgeschlossen"}));
    // A table in the kind's folder keeps "D" (10001) and turns "A" or "N" into "J" (10003, 10006
    // L). One found only in the archive gives "A" (10002, 10006 V), and none gives "N" (10004). A
    // blank stays blank even with a table present (10005 V), and AB and LS keep their letters
    // without one.
    const struct {
        int nr;
        const char* field;
        const char* want;
    } cases[] = {
        {10001, "R", "D"}, {10002, "R", "A"}, {10003, "A", "J"}, {10004, "G", "N"}, {10005, "V", " "},
        {10005, "AB", "J"}, {10005, "LS", "D"}, {10006, "L", "J"}, {10006, "V", "A"}, {10001, "V", "N"},
    };
    for (const auto& c : cases) EXPECT_EQ(letter(c.nr, c.field), c.want) << c.nr << " " << c.field;
    EXPECT_EQ(xb::rtrim(letter(10002, "RNR")), "R-18");  // number and date stay
    script.verify();
}

TEST_F(Vdaterf2, CancelOrNChangesNothing) {
    makeJobs({job(10004, {{"G", xb::Value("J")}})});
    // Answering "N" with OK and pressing Abbruch must both end with `esca` set and the letter
    // untouched.
    for (const char* how : {"N", "Abbruch"}) {
        if (std::string(how) == "N") confirm("N");
        else script.dialog("H0730").press("Abbruch");
        vdaterf2();
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_EQ(letter(10004, "G"), "J");
    }
    script.verify();
}

TEST_F(Vdaterf2, AnUnreachableKindFolderStopsTheRun) {
    makeJobs({job(10001, {{"R", xb::Value("D")}})});
    document("RECHNUNG", "R", 10001);
    g<Folders>().gutpfad = "F:\\FEHLT\\";
    confirm();
    // The stop is reported under the question's own number, H0730; the completion message H0731 is
    // not expected.
    auto& msg = script.message("H0730");
    vdaterf2();
    EXPECT_EQ(test::shownLines(msg)[0], "Der Ordner F:\\FEHLT\\ (Gutschrift) ist nicht erreichbar");
    EXPECT_EQ(letter(10001, "R"), "D");
    EXPECT_EQ(letter(10001, "V"), "N");
    script.verify();
}

// Many jobs whose letters change wait for the disk per batch of them, not per job.
TEST_F(Vdaterf2, ManyJobsAreWrittenInFewChanges) {
    std::vector<Job> many;
    // No "G" table exists for these 1200 jobs, so every one of them changes from "J" to "N".
    for (int nr = 10001; nr <= 11200; ++nr) many.push_back(job(nr, {{"G", xb::Value("J")}}));
    makeJobs(many);
    confirm();
    script.message("H0731");
    // Taken after `makeJobs`, so that the syncs of the setup don't count.
    const std::uint64_t before = os::syncCount();
    vdaterf2();
    // Integer division gives 10 + 2 = 12 syncs at most, where one per job would need 1200.
    EXPECT_LE(os::syncCount() - before, 10u + 1200 / 500);
    EXPECT_EQ(letter(10001, "G"), "N");
    EXPECT_EQ(letter(11200, "G"), "N");
    script.verify();
}

TEST_F(Vdaterf2, ALockedJobIsLeftAndCounted) {
    makeJobs({job(10001, {{"G", xb::Value("J")}}), job(10002, {{"G", xb::Value("J")}})});
    // Record 1 is job 10001, the first one made.
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord((stamm / "vordat.dbf").string(), 1));
    ASSERT_TRUE(other.held());
    confirm();
    // "N" declines another try at the lock. H9010 follows, and the run still goes on to job 10002
    // and finishes with H0731.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    auto& done = script.message("H0731");
    vdaterf2();
    EXPECT_EQ(test::shownLines(done).at(1), "1 Auftrag war von einem anderen Anwender gesperrt und blieb unverändert");
    other.release();
    EXPECT_EQ(letter(10001, "G"), "J");
    EXPECT_EQ(letter(10002, "G"), "N");
    script.verify();
}

}  // namespace
}  // namespace veq
