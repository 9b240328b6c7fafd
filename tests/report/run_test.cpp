// A report run as the print wrapper drives it, over dBASE tables of a data folder.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "report/run.h"
#include "report/text_output.h"
#include "layout_helpers.h"
#include "sample_data.h"
#include "sample_tables.h"
#include "support/tempdir.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace report {
namespace {

// Drives a whole report run from form and tables to the finished output, checking the status, the
// error text, the page count and the files left on disk. Each test starts with a fresh folder of
// tables and its own copy of a form, then feeds settings to a Run and executes it. Output goes to
// a PDF, to a printer name that does not exist, or to a preview answered by a scripted front end.
// Some tests move the process into another folder, a state shared by all tests, so the fixture
// puts it back.
class RunTest : public ::testing::Test {
protected:
    // The form is copied under the name dokument.rrw, and that stem is what the tests later expect
    // in dokument.PDF and as the preview's title. The current folder is noted last, before any
    // test changes it.
    void SetUp() override {
        DataSet d = sample::document(30);
        writeTable(data_.file("PSDRUCK.DBF"), *d.header);
        writeTable(data_.file("pdruck.dbf"), *d.lines, 3);  // line 3 deleted
        writeTable(data_.file("PSFIRMA.DBF"), *d.letterhead);
        writeTable(data_.file("PSMEMO.DBF"), *sample::instalments("1"));
        form_ = forms_.file("dokument.rrw");
        std::filesystem::copy_file(std::string(VEQ_SOURCE_DIR) + "/reports/dokbasis.rrw", form_);
        oldCwd_ = std::filesystem::current_path();
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // folders by the time they go.
    void TearDown() override {
        std::filesystem::current_path(oldCwd_);
    }
    testsupport::TempDir data_, forms_, out_;
    std::string form_;
    std::filesystem::path oldCwd_;
};

TEST_F(RunTest, PdfPrinterWritesTheFormsNameIntoTheCurrentFolder) {
    std::filesystem::current_path(out_.path());
    report::Run r;
    ASSERT_TRUE(r.open(form_));
    EXPECT_TRUE(r.setOutputDest("P"));
    EXPECT_TRUE(r.setPrinter("PDF"));
    EXPECT_TRUE(r.setDataDir(data_.path().string()));
    EXPECT_TRUE(r.setBeginPage(1));
    EXPECT_TRUE(r.setEndPage(999));
    report::Run::Result res = r.execute();
    EXPECT_EQ(res.status, 'N') << r.lastError().text;
    ASSERT_NE(r.document(), nullptr);
    EXPECT_EQ(res.pages, static_cast<int>(r.document()->pages.size()));
    EXPECT_TRUE(std::filesystem::exists(out_.file("dokument.PDF")));
    const std::string text = renderText(*r.document());
    // The blank after the number matters: with 30 lines, "Sorte 3" alone would also match "Sorte
    // 30", and the check for the deleted record below would fail although the record was skipped.
    EXPECT_NE(text.find("Installationsmaterial Sorte 2 "), std::string::npos);
    EXPECT_EQ(text.find("Installationsmaterial Sorte 3 "), std::string::npos);  // deleted record
    EXPECT_NE(text.find("Sparkasse Musterstadt"), std::string::npos);            // the letterhead
}

TEST_F(RunTest, SettingsTakenAndRefused) {
    report::Run r;
    // Copies below 1 are accepted and raised to 1, so 0 and -4 both answer true. A begin page of 0
    // or an unknown destination is refused instead, and the value held before stays.
    EXPECT_TRUE(r.setCopies(0));
    EXPECT_EQ(r.copies(), 1);
    EXPECT_TRUE(r.setCopies(-4));
    EXPECT_EQ(r.copies(), 1);
    EXPECT_TRUE(r.setCopies(3));
    EXPECT_EQ(r.copies(), 3);
    EXPECT_FALSE(r.setBeginPage(0));
    EXPECT_EQ(r.lastError().code, kBadSetting);
    EXPECT_EQ(r.beginPage(), 1);
    EXPECT_FALSE(r.setOutputDest("X"));
    EXPECT_EQ(r.outputDest(), "P");
    EXPECT_TRUE(r.setOutputDest("d"));
    EXPECT_EQ(r.outputDest(), "D");
    EXPECT_FALSE(r.setDataDir(data_.file("fehlt")));
    EXPECT_FALSE(r.setPrinter("  "));
}

TEST_F(RunTest, FailuresAnswerStatusAndText) {
    // One Run goes through all the failures in turn, so each step also shows that the run can be
    // used again after the one before. The order counts, as later steps build on the form and
    // folder set earlier.
    report::Run r;
    EXPECT_EQ(r.execute().status, 'E');
    EXPECT_EQ(r.lastError().code, kNotOpen);

    EXPECT_FALSE(r.open(forms_.file("fehlt.rrw")));
    EXPECT_EQ(r.lastError().code, kFormUnreadable);
    EXPECT_NE(r.lastError().text.find("fehlt.rrw"), std::string::npos);

    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before open reads it.
    std::ofstream(forms_.file("kaputt.rrw")) << "<report><detail>";
    EXPECT_FALSE(r.open(forms_.file("kaputt.rrw")));
    EXPECT_EQ(r.lastError().code, kFormInvalid);

    ASSERT_TRUE(r.open(form_));
    r.setDisplayErrors(0);
    // The folder exists, so the missing table only shows when the run executes.
    r.setDataDir(out_.path().string());  // no tables there
    EXPECT_EQ(r.execute().status, 'E');
    EXPECT_EQ(r.lastError().code, kDataError);
    EXPECT_NE(r.lastError().text.find("Tabelle PSDRUCK.DBF nicht gefunden"), std::string::npos) << r.lastError().text;

    // A damaged lines table: a clear error naming the file.
    std::ofstream(out_.file("PSDRUCK.DBF")) << "kein dBASE";
    EXPECT_EQ(r.execute().status, 'E');
    EXPECT_EQ(r.lastError().code, kDataError);
    EXPECT_NE(r.lastError().text.find("PSDRUCK.DBF"), std::string::npos) << r.lastError().text;

    r.setDataDir(data_.path().string());
    r.setPrinter("KEIN_SOLCHER_DRUCKER");
    report::Run::Result res = r.execute();
    EXPECT_EQ(res.status, 'E');
    // With good tables the layout succeeds and only the output fails, so the pages are counted
    // despite the status 'E'.
    EXPECT_GT(res.pages, 0);
    EXPECT_EQ(r.lastError().code, kOutputError);
    EXPECT_EQ(r.lastError().text, "Drucker KEIN_SOLCHER_DRUCKER nicht gefunden");
}

// What a preview leads to, by the user's choice and the printer the run has: a report
// meant for a PDF file gets it also when it was only looked at.
TEST_F(RunTest, WhatThePreviewLeadsTo) {
    using A = ui::PreviewAnswer;
    // One row for each pairing of answer and printer. An empty error means that no message is
    // scripted, and empty files that the folder must stay empty.
    struct Case {
        A::Choice choice;
        const char* printer;
        char status;
        std::vector<std::string> files;  // written into the current folder
        const char* error;
    } cases[] = {
        {A::Cancelled, "PDF", 'C', {}, ""},
        {A::Closed, "PDF", 'N', {"dokument.PDF"}, ""},
        {A::Closed, "KEIN_SOLCHER_DRUCKER", 'N', {}, ""},
        {A::Print, "PDF", 'N', {"dokument.PDF"}, ""},
        {A::Print, "KEIN_SOLCHER_DRUCKER", 'E', {}, "Drucker KEIN_SOLCHER_DRUCKER nicht gefunden"},
        {A::SavePdf, "KEIN_SOLCHER_DRUCKER", 'N', {"gewaehlt.pdf"}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.choice)) + " " + c.printer);
        // Each case gets a numbered folder of its own, so a dokument.PDF from an earlier case
        // cannot be mistaken for this one's.
        const std::filesystem::path folder = out_.path() / std::to_string(++n);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        ui::headless::Script script;
        ui::headless::PreviewExpectation& shown = script.preview("dokument");
        // Closed has no branch here: an expectation given no answer stands for a preview that was
        // just closed.
        if (c.choice == A::Cancelled) shown.cancel();
        if (c.choice == A::Print) shown.print();
        if (c.choice == A::SavePdf) shown.savePdf((folder / "gewaehlt.pdf").string());
        if (*c.error) script.message("").answer(true);
        report::Run r;
        ASSERT_TRUE(r.open(form_));
        r.setOutputDest("D");
        r.setPrinter(c.printer);
        r.setDataDir(data_.path().string());
        const report::Run::Result res = r.execute();
        script.verify();
        EXPECT_EQ(res.status, c.status);
        // The cancelled case does set an error text, but shows no message. Its row therefore
        // leaves the error empty, and the text is given here.
        EXPECT_EQ(r.lastError().text, c.status == 'C' ? "Ausgabe vom Benutzer abgebrochen" : c.error);
        EXPECT_EQ(static_cast<int>(shown.seen().lines.size()), res.pages);
        EXPECT_NE(shown.seen().lines.at(0).find("Rechnung"), std::string::npos);
        EXPECT_EQ(shown.request().printer, c.printer);
        std::vector<std::string> files;
        for (const auto& f : std::filesystem::directory_iterator(folder))
            files.push_back(f.path().filename().string());
        EXPECT_EQ(files, c.files);
    }
    // Without a front end, where no screen is, the preview is passed over as seen.
    report::Run r;
    ASSERT_TRUE(r.open(form_));
    r.setOutputDest("D");
    r.setDataDir(data_.path().string());
    EXPECT_EQ(r.execute().status, 'N');
}

// The form's sections over the lines' table (the closing text) and the header's (the
// totals) read the rows of those tables, read from the folder once for the report.
TEST_F(RunTest, SectionsOverTheLinesAndTheHeaderTable) {
    // Replaces the fixture's lines table with six records: three positions, two closing texts
    // marked "NT" in field 13, and a further position marked "S".
    DataSet d = sample::document(3);
    auto lines = std::make_unique<MemoryRows>("PDRUCK.DBF", sample::documentLineFields());
    for (std::vector<xb::Value> row; d.lines->next(row);) lines->add(row);
    for (const char* text : {"Vielen Dank für Ihren Auftrag.", "Gestrichener Schlusstext"}) {
        std::vector<xb::Value> closing = sample::position(0, 0, 0, text);
        closing[13] = "NT";
        lines->add(closing);
    }
    // This position stands behind the closing texts in the table, so the text can't end up below
    // the totals merely by being the last record.
    std::vector<xb::Value> last = sample::position(4, 1, 10, "Nachgetragene Position");
    last[13] = "S";
    lines->add(last);
    // Records count from 1: three positions, then the first closing text as 4, so 5 is the second
    // one.
    writeTable(data_.file("pdruck.dbf"), *lines, 5);  // the second closing text deleted
    report::Run r;
    ASSERT_TRUE(r.open(form_));
    r.setOutputFile(out_.file("schluss.pdf"));
    r.setDataDir(data_.path().string());
    ASSERT_EQ(r.execute().status, 'N') << r.lastError().text;
    const std::string text = renderText(*r.document());
    EXPECT_EQ(count(text, "Nettobetrag"), 1);
    EXPECT_EQ(count(text, "Vielen Dank für Ihren Auftrag."), 1);
    // If the total were missing, find would answer npos, the largest value, and the comparison
    // would fail too.
    EXPECT_LT(text.find("Gesamtbetrag"), text.find("Vielen Dank"));
    EXPECT_EQ(count(text, "Gestrichener Schlusstext"), 0);
}

TEST_F(RunTest, RowsGivenInMemoryAndAPageRangePastTheEnd) {
    report::Run r;
    ASSERT_TRUE(r.open(form_));
    const Form form = loadForm(form_);
    // Builds a new set for each execute, since rows are read forward and a used set would have
    // none left. The form is loaded separately because the section rows are made to fit it.
    auto rows = [&] {
        DataSet d = sample::document(2);
        sample::sectionRows(d, form);
        return d;
    };
    r.setData(rows());
    r.setOutputFile(out_.file("leer.pdf"));
    r.setBeginPage(2);  // a one-page report: nothing to print
    report::Run::Result res = r.execute();
    EXPECT_EQ(res.status, 'N');
    // The count is of pages laid out, not printed: begin page 2 of a one-page report still answers
    // 1, with status 'N' and no file.
    EXPECT_EQ(res.pages, 1);
    EXPECT_FALSE(std::filesystem::exists(out_.file("leer.pdf")));
    r.setData(rows());
    // The output file set above still holds, so only the rows and the begin page are given again.
    r.setBeginPage(1);
    EXPECT_EQ(r.execute().status, 'N');
    EXPECT_TRUE(std::filesystem::exists(out_.file("leer.pdf")));
}

}  // namespace
}  // namespace report
