// The job master list: range and sort into PVORDAT, the form printed to a PDF.
#include <gtest/gtest.h>

#include "job_fixture.h"
#include "jobs/vdatlist.h"
#include "os/path.h"
#include "print/print_fixture.h"
#include "report/run.h"
#include "support/command.h"
#include "ui/keys.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"

namespace veq {
namespace {

using test::day;
using test::Job;

// Drives vdatlist() through scripted dialog input and checks the PVORDAT table it fills, the
// report run it requests and the state it leaves behind. Every test starts from the same four jobs
// and two customer records. Input is queued with dialog() before vdatlist() is called, and
// listed() reads the table back afterwards. Report runs go to a recorder, so the last test
// executes the form itself on the table that vdatlist() has left.
class Vdatlist : public test::JobFixture {
protected:
    ui::headless::Script script;
    test::RecordingRuntime runs;
    void SetUp() override {
        g<Folders>().alpfad = inst.driveFolder("LISTEN");
        g<PrintOptions>().rrwpfad = inst.driveFolder("FORMS");
        std::filesystem::copy_file(std::string(VEQ_SOURCE_DIR) + "/reports/pvdatlis.rrw", inst.folder("FORMS") / "pvdatlis.rrw");
        g<Folders>().druckpfad = g<Folders>().stpfad;
        g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
        test::makeCatalogueTable(stamm, "FIKONST8",
                                 {{{"DRUCKER1", xb::Value("HP1")}, {"DRUCKER2", xb::Value("HP1")}, {"DRUCKER3", xb::Value("HP1")},
                                   {"SCHACHT", xb::Value("N")}, {"VORSCHAU1", xb::Value("N")}, {"VORSCHAU2", xb::Value("N")},
                                   {"VORSCHAU3", xb::Value("N")}, {"KOPIEZAHL", xb::Value(1)}, {"DAUSWAHL", xb::Value("N")},
                                   {"DAUSWAHL2", xb::Value("N")}, {"DAUSWAHL3", xb::Value("N")}, {"MELDUNG", xb::Value(0)}}});
        test::makeCatalogueTable(stamm, "DRUCKTAB",
                                 {{{"DRUCKNAME", xb::Value("HP1")}, {"EDR", xb::Value("laser-1")}, {"PDFMAIL", xb::Value("N")}}});
        test::setPrinters("HP1", "HP1", "HP1");
        g<PrintOptions>().vvar = "ANA";
        // The runtime is held by pointer to a fixture member, so TearDown has to unhook it before
        // that member is destroyed.
        setReportRuntime(&runs);
        // Short names differ on purpose: the jobs say MEIER, customer 1 says MEIER NEU, and
        // customer 9 has no record at all. The lists expected below therefore show which source
        // the name came from.
        makeJobs({{10001, "1", "MEIER", "Dach", day(1, 2, 2024), "J"},
                  {10002, "2", "ABEL", "Keller", day(2, 2, 2024)},
                  {10003, "1", "MEIER", "Bad", day(3, 2, 2024), "D"},
                  {10005, "9", "ZANDER", "Anbau", day(6, 3, 2024)}},
                 {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("MEIER NEU")}},
                  {{"PERSNR", xb::Value("2")}, {"KURZNAME", xb::Value("ABEL")}}});
    }
    void TearDown() override { setReportRuntime(nullptr); }
    void dialog(const std::string& from, const std::string& to, const std::string& sort) {
        script.dialog("H0710").type("vordf1", from).type("vordf2", to).type("vorart", sort).press("OK");
    }
    // The list's lines as they lie in PVORDAT: job number and short name.
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        // A workspace of its own keeps this read apart from the work areas behind jobs(), whose
        // filter and order the tests check.
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        a.open((inst.folder("LISTEN") / "PVORDAT.DBF").string(), "P", dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip(1))
            out.push_back(xb::alltrim(xb::str(a.fieldGet("VORGANG").number(), 5, 0)) + " " +
                          xb::rtrim(a.fieldGet("KURZNAME").text()));
        return out;
    }
};

TEST_F(Vdatlist, RangeAndSortFillTheWorkTableAndPrintTheForm) {
    dialog("10002", "10005", "p");
    vdatlist();
    script.verify();
    // Sorted by project this is Anbau, Bad, Keller. Job 10005 belongs to customer 9, so its name
    // is empty and only the separating blank follows the number.
    EXPECT_EQ(listed(), (std::vector<std::string>{"10005 ", "10003 MEIER NEU", "10002 ABEL"}));  // by project
    // ASSERT rather than EXPECT, since the next line indexes the first run.
    ASSERT_EQ(runs.runs.size(), 1u);
    EXPECT_NE(runs.runs[0].form.find("pvdatlis.rrw"), std::string::npos);
    // The sort was typed as a small p and is kept as a capital.
    EXPECT_EQ(g<Session>().vorart, "P");
    EXPECT_EQ(jobs().filterText(), ".not. dele()");
    EXPECT_EQ(jobs().order(), 3);

    dialog("10003", "10003", "N");
    vdatlist();
    EXPECT_EQ(listed(), (std::vector<std::string>{"10003 MEIER NEU"}));  // no line of the last list stays
}

TEST_F(Vdatlist, AnEmptySelectionPrintsNothing) {
    // The range runs backwards, so no job number can lie in it.
    dialog("10005", "10003", "N");
    script.message("H9014");
    vdatlist();
    script.verify();
    EXPECT_TRUE(runs.runs.empty());
    EXPECT_EQ(jobs().filterText(), ".not. dele()");
}

TEST_F(Vdatlist, TheFormPrintsHeadingRangeAndPageCountIntoAPdf) {
    dialog("10001", "10005", "A");
    vdatlist();
    report::Run run;
    ASSERT_TRUE(run.open(std::string(VEQ_SOURCE_DIR) + "/reports/pvdatlis.rrw")) << run.lastError().text;
    run.setDataDir(inst.folder("LISTEN").string());
    const std::string pdf = (inst.folder("PDF") / "liste.pdf").string();
    run.setOutputFile(pdf);
    ASSERT_EQ(run.execute().status, 'N') << run.lastError().text;
    // Needs pdftotext on the path; the closing dash sends the text to standard output.
    const std::string text = testsupport::commandOutput("pdftotext -enc UTF-8 '" + pdf + "' -");
    for (const char* s : {"Auftragsstammliste", "Auftrag 10001 bis 10005, sortiert nach Kurzname", "Vorgang", "10002",
                          "MEIER NEU", "Seite 1 von 1"})
        EXPECT_NE(text.find(s), std::string::npos) << s << " in:\n" << text;
}

}  // namespace
}  // namespace veq
