// Deleting jobs of a range with their document tables, the pack and the job counter.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "data/workstation.h"
#include "job_fixture.h"
#include "jobs/jobdocuments.h"
#include "jobs/jobmaster.h"
#include "jobs/vdatdel.h"
#include "tables/catalogue.h"
#include "ui/keys.h"
#include "state/dialogstate.h"
#include "support/seekpass.h"

namespace veq {
namespace {

using test::day;
using test::Job;

// Runs the deletion of a range of jobs and checks what remains on disk, in the job table and in
// the job counter. SetUp makes jobs 144 to 150 with the counter at 150, and tests add document
// tables where they need them. The range and one answer for each existing job are scripted in the
// order the run asks for them, then vdatdel goes through question, erasing, packing and counter in
// one call. Files held by another workstation have to keep their job.
class Vdatdel : public test::JobFixture {
protected:
    ui::headless::Script script;
    void SetUp() override {
        kindFolders();
        std::vector<Job> jobs;
        for (int nr = 144; nr <= 150; ++nr) jobs.push_back({nr, "00001", "MEIER", "", day(1, 2, 2024), "N"});
        makeJobs(jobs);
        test::makeCatalogueTable(stamm, "FIKONST1", {{{"VNR", xb::Value(150, 0)}}});
    }
    void range(const std::string& from, const std::string& to) {
        script.dialog("H0725").type("vordf1", from).type("vordf2", to).press("OK");
    }
    // Returns the expectation so that a test can read the question's text from it after the run.
    ui::headless::DialogExpectation& answer(const std::string& a) {
        return script.dialog("H0723").type("antwort", a).key(ui::key::Enter);
    }
    // Moves the job table's record pointer and sets order 1, so code after it cannot rely on the
    // earlier position.
    bool present(int nr) {
        jobs().setOrder(1);
        return jobs().seek(testsupport::seekPass(), xb::Value(nr));
    }
    bool file(const std::string& rel) { return std::filesystem::exists(inst.folder("") / rel); }
};

// Six questions for 145 to 150, with "N" for 147 alone. That leaves 144 and 147, so two records
// remain and the counter falls to 147, the highest number left.
TEST_F(Vdatdel, AsksPerJobErasesItsDocumentsPacksAndSetsTheCounter) {
    document("VORGANG", "V", 145);
    document("ANGEBOT", "A", 145);
    document("ANGEBOT", "A", 147);
    range("145", "150");
    auto& first = answer("J");
    answer("J");
    auto& third = answer("N");
    answer("J");
    answer("J");
    answer("J");
    vdatdel();
    script.verify();
    EXPECT_EQ(first.seen().finalDump.find("Es existieren folgende Auftragsdateien: Vorgang,  Angebot") != std::string::npos,
              true);
    EXPECT_NE(third.seen().finalDump.find("Sollen Auftragsdateien und Auftragsstammdaten Auftrag 147 gelöscht werden J/N"),
              std::string::npos);
    EXPECT_FALSE(file("VORGANG/V145.DBF"));
    EXPECT_FALSE(file("VORGANG/V145.NTX"));
    EXPECT_FALSE(file("ANGEBOT/A145.DBF"));
    EXPECT_TRUE(file("ANGEBOT/A147.DBF"));
    // A147.DBF exists while the job's letter says "N"; looking for the files must not correct the
    // letter of a job that is kept.
    EXPECT_EQ(letter(147, "A"), "N");  // nothing written before the answer
    EXPECT_TRUE(present(144));
    EXPECT_FALSE(present(145));
    EXPECT_TRUE(present(147));
    EXPECT_EQ(jobs().recCount(), 2u);  // packed
    EXPECT_EQ(counter(), 147);
}

// The job has two documents, and only V145 is held. A145 still goes, while the job stays with the
// letter of the file that is left.
TEST_F(Vdatdel, ADocumentInUseElsewhereKeepsItsJob) {
    document("VORGANG", "V", 145);
    document("ANGEBOT", "A", 145);
    jobs().setOrder(1);
    ASSERT_TRUE(jobs().seek(testsupport::seekPass(), xb::Value(145)));
    // The letters are written under a record lock and committed before the tables are closed and
    // opened again for the run.
    ASSERT_TRUE(jobs().lockRecord());
    jobs().fieldPut("V", xb::Value("J"));
    jobs().fieldPut("A", xb::Value("J"));
    jobs().commit();
    jobs().unlock();
    // The other workstation starts with none of this one's tables open (a forked process
    // would share their locks).
    ws.closeAll();
    test::OtherWorkstation other(
        test::OtherWorkstation::opens((inst.folder("VORGANG") / "V145.DBF").string(), dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    openMasters();
    range("145", "145");
    answer("J");
    auto& kept = script.message("H0726");
    vdatdel();
    script.verify();
    // shownLines has already dropped the help id, so index 2 is the third line of text, where the
    // file's path stands.
    EXPECT_EQ(test::shownLines(kept).at(2), "F:\\VORGANG\\V145.DBF");
    EXPECT_TRUE(file("VORGANG/V145.DBF"));
    EXPECT_FALSE(file("ANGEBOT/A145.DBF"));
    EXPECT_TRUE(present(145));
    EXPECT_EQ(letter(145, "V"), "J");  // still there
    EXPECT_EQ(letter(145, "A"), "N");  // erased
}

// A job's measurement belongs to it and goes with it: the question names it, and a new
// job under the number never takes it up. One another workstation has open keeps its
// job, named as a document is.
TEST_F(Vdatdel, TheMeasurementGoesWithItsJobOrKeepsIt) {
    // kindFolders does not set the measurement folder, so the test does it itself.
    g<Folders>().masspfad = inst.driveFolder("AUFMASS");
    for (const bool heldElsewhere : {false, true}) {
        SCOPED_TRACE(heldElsewhere ? "open elsewhere" : "free");
        document("VORGANG", "V", 145);
        document("AUFMASS", "M", 145);
        ws.closeAll();
        // Lives for one round only: the other workstation is gone before the next round makes its
        // tables.
        std::unique_ptr<test::OtherWorkstation> other;
        if (heldElsewhere) {
            other = std::make_unique<test::OtherWorkstation>(
                test::OtherWorkstation::opens((inst.folder("AUFMASS") / "M145.DBF").string(), dbf::OpenMode::Shared));
            ASSERT_TRUE(other->held());
        }
        // Making the jobs also opens the master tables again, which were closed before the other
        // workstation was started.
        makeJobs({{145, "00001", "MEIER", "", day(1, 2, 2024), "N"}, {146, "00001", "MEIER", "", day(1, 2, 2024), "N"}});
        range("145", "145");
        auto& question = answer("J");
        auto* kept = heldElsewhere ? &script.message("H0726") : nullptr;
        vdatdel();
        script.verify();
        EXPECT_NE(question.seen().finalDump.find("Es existieren folgende Auftragsdateien: Vorgang,  Aufmaß"),
                  std::string::npos);
        // The "V" document is free in both rounds and goes each time; the measurement, its index
        // and the job share one fate, decided by heldElsewhere.
        EXPECT_FALSE(file("VORGANG/V145.DBF"));
        EXPECT_EQ(file("AUFMASS/M145.DBF"), heldElsewhere);
        EXPECT_EQ(file("AUFMASS/M145.NTX"), heldElsewhere);
        EXPECT_EQ(present(145), heldElsewhere);
        if (kept) {
            EXPECT_EQ(test::shownLines(*kept).at(2), "F:\\AUFMASS\\M145.DBF");
        }
    }
}

// The deletion's tables are every table the catalogue keeps per job, each once.
TEST_F(Vdatdel, EveryTableKeptPerJobIsDeletedWithIt) {
    g<Folders>().masspfad = inst.driveFolder("AUFMASS");
    std::set<std::pair<std::string, std::string>> catalogued, deleted;
    // The part of the catalogue name before "#" is the letter that jobTables uses, which makes the
    // two sets comparable.
    for (const TableDef& def : catalogue())
        if (def.kept == Kept::Jobs) catalogued.insert({std::string(def.name.substr(0, def.name.find('#'))), folderOf(def.folder)});
    // A set would swallow a table listed twice, so the result of each insert is checked as well.
    for (const JobTable& t : jobTables()) EXPECT_TRUE(deleted.insert({t.letter, t.folder}).second) << t.letter;
    EXPECT_EQ(deleted, catalogued);
}

// Job 146 is only marked as deleted here and still takes up a record until the run packs.
// Questions come for 145 and 147; of seven records, 146 and 147 go and five remain. The counter
// stays at 150 because job 150 is still there.
TEST_F(Vdatdel, GapsInTheRangeCostNoQuestion) {
    jobs().setOrder(1);
    jobs().seek(testsupport::seekPass(), xb::Value(146));
    jobs().lockRecord();
    jobs().deleteRecord();
    jobs().unlock();
    range("145", "147");
    answer("N");
    answer("J");
    vdatdel();
    script.verify();
    EXPECT_TRUE(present(145));
    EXPECT_FALSE(present(147));
    EXPECT_EQ(jobs().recCount(), 5u);
    EXPECT_EQ(counter(), 150);
}

// From 150 to 149 there is no job to ask about, so no question is scripted and the seven records
// stay. The second run deletes 148 to 150, which leaves 144 to 147: four records and the counter
// at 147.
TEST_F(Vdatdel, AnInvertedRangeOnlyPacksAndSetsTheCounter) {
    range("150", "149");
    vdatdel();
    script.verify();
    EXPECT_EQ(counter(), 150);
    EXPECT_EQ(jobs().recCount(), 7u);

    range("148", "150");
    answer("J");
    answer("J");
    answer("J");
    vdatdel();
    EXPECT_EQ(counter(), 147);
    EXPECT_EQ(jobs().recCount(), 4u);
}

// Esc is tried at both places, first in the range dialog and then at the first question. Both end
// with esca set, and job 145 is still there.
TEST_F(Vdatdel, ACancelledRangeOrQuestionEndsTheRun) {
    script.dialog("H0725").key(ui::key::Esc);
    vdatdel();
    EXPECT_TRUE(g<DialogState>().esca);
    range("145", "146");
    script.dialog("H0723").key(ui::key::Esc);
    vdatdel();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_TRUE(present(145));
    EXPECT_EQ(counter(), 150);
    script.verify();
}

// However many document files another application keeps open, each is named: the
// message window goes on page after page.
TEST_F(Vdatdel, EveryFileKeptOpenIsNamed) {
    std::vector<std::string> kept;
    for (int nr = 1; nr <= 9; ++nr) kept.push_back("F:\\ANGEBOT\\A" + std::to_string(nr) + ".DBF");
    // Nine paths are expected to fill two windows; both are scripted before the report starts.
    std::vector<const ui::headless::MessageExpectation*> pages;
    for (int page = 0; page < 2; ++page) pages.push_back(&script.message("H0726"));
    reportKept(kept);
    script.verify();
    // The pages are joined with a line break after each line, so a path is found only if it stands
    // complete up to the end of its line.
    std::string shown;
    for (const auto* m : pages)
        for (const auto& l : test::shownLines(*m)) shown += l + "\n";
    for (const std::string& f : kept) EXPECT_NE(shown.find(f + "\n"), std::string::npos) << f << "\n" << shown;
}

}  // namespace
}  // namespace veq
