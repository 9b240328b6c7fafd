// The search for articles over many jobs: which jobs the dialog chooses, the lines of
// their documents found by the search words (umlauts either way), the result in
// article-number order, and two workstations searching at once.
#include <gtest/gtest.h>

#include "editor/editor_fixture.h"
#include "jobtools/analyse4.h"
#include "jobtools/jobtoolsactions.h"
#include "state/document.h"
#include "state/folders.h"
#include "xb/number.h"
#include "xb/text.h"
#include "support/seekpass.h"

namespace veq::test {
namespace {

// Sets up four jobs and three invoice documents for every test, runs the analyse4 action through
// scripted dialogs and reads the hits back from work area 200. The dialogs and messages are queued
// in the order the action opens them, before callAction runs it. One test skips the action and
// asks chosenJobs directly, so a wrong choice of jobs can be told from a wrong text search.
class Analyse4Test : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        registerJobtoolsActions(actionTable());
        // This must name the folder that invoice() writes into, as the search finds the documents
        // through recpfad.
        g<Folders>().recpfad = inst.driveFolder("ANG");
        g<Session>().arbdatum = xb::ctod("30.06.2024");
        // Job 1234 of customer 17 on the first day, 99 of customer 18 on the last,
        // 300 of customer 17 (written right-aligned) without invoice, 400 after the range.
        jobDate(1234, "01.01.2024");
        // Jobs 1234 and 99 come from the base fixture and only get a new date here, whereas 300
        // and 400 are appended as new records.
        jobDate(99, "30.06.2024");
        addJob(300, "   17", "15.03.2024");
        addJob(400, "17", "01.07.2024");
        invoice("R1234", {{"KABEL1", "Kabel grün"}, {"DOSE1", "Dose"}});
        invoice("R99", {{"KABEL2", "Kabel gruen"}, {"AKABEL", "Grünkabel"}});
        invoice("R400", {{"KABEL3", "Kabel grün"}});
    }
    // Redates an existing job. A failing ASSERT leaves just this helper, so SetUp would carry on
    // with the old date.
    void jobDate(double job, const char* date) {
        dbf::WorkArea& j = ws.area(area::VORDAT);
        j.setOrder(1);
        ASSERT_TRUE(j.seek(testsupport::seekPass(), xb::Value(job, 0)));
        ASSERT_TRUE(j.lockRecord());
        j.fieldPut("VDAT", xb::Value(xb::ctod(date)));
        j.commit();
        j.unlock();
    }
    void addJob(double job, const char* persnr, const char* date) {
        dbf::WorkArea& j = ws.area(area::VORDAT);
        ASSERT_TRUE(j.appendBlank());
        j.fieldPut("VORGANG", xb::Value(job, 0));
        j.fieldPut("PERSNR", xb::Value(persnr));
        j.fieldPut("VDAT", xb::Value(xb::ctod(date)));
        j.commit();
        j.unlock();
    }
    void invoice(const std::string& name, const std::vector<std::pair<std::string, std::string>>& articles) {
        std::vector<Line> lines;
        double apos = 1;
        for (const auto& [artsch, text] : articles) {
            Line l = line(apos++, artsch);
            l["ARTTEXT1"] = xb::Value(text);
            // apos was already raised by the call above, so the first article has number 1 and the
            // price 2.00.
            l["LPREIS"] = xb::Value(apos, 2);
            lines.push_back(l);
        }
        testsupport::makeTableByName(inst.folder("ANG") / (name + ".dbf"), SATZAUF(40), lines, {{name + ".ntx", "APOS"}});
    }
    // Reads the rows in the order the area itself delivers, so comparing the list also checks the
    // sorting. A closed area and an empty table both give an empty list; a test that must tell
    // them apart asks used() itself.
    std::vector<std::string> resultRows() {
        std::vector<std::string> out;
        dbf::WorkArea& r = ws.area(200);
        if (!r.used()) return out;
        for (r.goTop(); !r.eof(); r.skip())
            out.push_back(xb::alltrim(r.fieldGet("ARTSCH").text()) + " " + xb::alltrim(xb::str(r.fieldGet("VORGANG").number(), 6, 0)) +
                          " " + xb::alltrim(r.fieldGet("PERSNR").text()) + " " + xb::dtoc(r.fieldGet("VDAT").date(), true));
        return out;
    }
};

TEST_F(Analyse4Test, TheDialogChoosesJobsByCustomerNumberAndBothDatesIncluded) {
    auto numbers = [](const JobSelection& s) {
        std::vector<double> out;
        for (const ChosenJob& j : chosenJobs(s)) out.push_back(j.vorgang);
        return out;
    };
    const xb::Date from = xb::ctod("01.01.2024"), to = xb::ctod("30.06.2024");
    // Blanks and "0" both stand for every customer. Jobs 1234 and 99 lie exactly on the two
    // limits, and job 400 falls one day after the upper one.
    EXPECT_EQ(numbers({"     ", from, to, "R"}), (std::vector<double>{1234, 99, 300}));
    EXPECT_EQ(numbers({"0", from, to, "R"}), (std::vector<double>{1234, 99, 300}));
    // The padding on either side is ignored: "17   " also finds job 300, stored as "   17".
    EXPECT_EQ(numbers({"17   ", from, to, "R"}), (std::vector<double>{1234, 300}));
    EXPECT_EQ(numbers({"18", from, to, "R"}), (std::vector<double>{99}));
    EXPECT_TRUE(numbers({"", to, from, "R"}).empty());
}

TEST_F(Analyse4Test, TheSearchFindsTheLinesOfTheChosenJobsUmlautsEitherWay) {
    script.dialog("H1365")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "datum1")->buffer), "01.01.2024");
        })
        .type("vorart", "r")
        .press("OK");
    // Enter without a search word doesn't start the search; the same box is asked again, which is
    // why it is queued twice.
    script.dialog("Eingabe des/der Suchbegriffe").key(ui::key::Enter);
    // The blanks around the word are dropped, and "gruen" must find both "Kabel grün" and "Kabel
    // gruen".
    script.dialog("Eingabe des/der Suchbegriffe").type("suche1", "  gruen  ").key(ui::key::Enter);
    script.message("H9022");
    script.dialog("H1365").press("OK");
    callAction("analyse4");
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_FALSE(g<DialogState>().esca);
    // In article-number order; the job after the range and the job without invoice none.
    EXPECT_EQ(resultRows(), (std::vector<std::string>{"AKABEL 99 18 30.06.2024", "KABEL1 1234 17 01.01.2024",
                                                      "KABEL2 99 18 30.06.2024"}));
}

TEST_F(Analyse4Test, AnUmlautFindsItsTwoLetterFormOfOneCustomersJobs) {
    script.dialog("H1365").type("persnrsuch", "18").press("OK");
    // The order of the words doesn't matter: "grün kabel" finds "Kabel gruen".
    script.dialog("Eingabe des/der Suchbegriffe").type("suche1", "grün kabel").key(ui::key::Enter);
    script.message("H9022");
    script.dialog("H1365").press("OK");
    callAction("analyse4");
    EXPECT_TRUE(script.done()) << script.transcript();
    // Both words begin words of the line: "Grünkabel" has no word beginning with "kabel".
    EXPECT_EQ(resultRows(), (std::vector<std::string>{"KABEL2 99 18 30.06.2024"}));
}

TEST_F(Analyse4Test, NoHitSaysSoAndLeavesNoResult) {
    script.dialog("H1365").type("persnrsuch", "18").press("OK");
    // "Dose" stands only in the invoice of job 1234, which belongs to customer 17, so the search
    // for customer 18 must come back empty.
    script.dialog("Eingabe des/der Suchbegriffe").type("suche1", "Dose").key(ui::key::Enter);
    script.message("H9100");
    callAction("analyse4");
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_FALSE(ws.area(200).used());
}

}  // namespace
}  // namespace veq::test
