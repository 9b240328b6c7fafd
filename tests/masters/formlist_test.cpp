// The form catalogue's list: the marks of the form files refreshed for every entry before
// the question, the entries of the list type asked for (or all) in PFORMLIST, and the form
// "formlist" over it read back from the PDF.
#include "masters/formcat_fixture.h"

#include "masters/formlist.h"
#include "print/print_fixture.h"
#include "report/run.h"
#include "state/dialogstate.h"
#include "support/command.h"
#include "ui/keys.h"

namespace veq {
namespace {

// Supplies what formlist() needs to reach the print run: folders, printer tables and the form
// itself. The run is recorded in runs instead of being printed; the PDF test then executes the
// form separately over the table formlist() has left behind.
class FormList : public test::FormCatalogue {
protected:
    std::filesystem::path stamm = inst.folder("STAMM");
    test::RecordingRuntime runs;

    FormList() {
        g<Folders>().stpfad = "F:\\STAMM\\";
        g<Folders>().druckpfad = g<Folders>().stpfad;
        g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
        // The form from the source tree is used, so a change to reports/formlist.rrw is tested
        // here too.
        std::filesystem::copy_file(std::string(VEQ_SOURCE_DIR) + "/reports/formlist.rrw", forms / "formlist.rrw");
        // The printer name HP1 must agree in this table, in DRUCKTAB and in setPrinters().
        test::makeCatalogueTable(stamm, "FIKONST8",
                                 {{{"DRUCKER1", xb::Value("HP1")}, {"DRUCKER2", xb::Value("HP1")}, {"DRUCKER3", xb::Value("HP1")},
                                   {"SCHACHT", xb::Value("N")}, {"VORSCHAU1", xb::Value("N")}, {"KOPIEZAHL", xb::Value(1)},
                                   {"DAUSWAHL", xb::Value("N")}, {"MELDUNG", xb::Value(0)}}});
        test::makeCatalogueTable(stamm, "DRUCKTAB",
                                 {{{"DRUCKNAME", xb::Value("HP1")}, {"EDR", xb::Value("laser-1")}, {"PDFMAIL", xb::Value("N")}}});
        test::setPrinters("HP1", "HP1", "HP1");
        setReportRuntime(&runs);
    }
    // The runtime is a pointer to the member runs, so it is taken back before that member is
    // destroyed.
    ~FormList() override { setReportRuntime(nullptr); }

    // Gives one string per record, name and mark joined, as in "AUF01:J". The table is read from a
    // separate workspace, read-only, and holds the result of the last formlist() call that wrote
    // it.
    std::vector<std::string> printed() {
        std::vector<std::string> out;
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        a.open((listen / "PFORMLIST.DBF").string(), "P", dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip(1)) out.push_back(xb::rtrim(a.fieldGet("FORMULAR").text()) + ":" + a.fieldGet("DATEIEX").text());
        return out;
    }
    // Needs PFORMLIST, and PSFIRMA for the heading, in the listen folder beforehand. The finished
    // PDF is turned back into text so that the headings can be searched.
    std::string pdf() {
        report::Run run;
        EXPECT_TRUE(run.open((forms / "formlist.rrw").string())) << run.lastError().text;
        run.setDataDir(listen.string());
        const std::string file = (inst.folder("PDF") / "formlist.pdf").string();
        run.setOutputFile(file);
        EXPECT_EQ(run.execute().status, 'N') << run.lastError().text;
        return testsupport::commandOutput("pdftotext -enc UTF-8 '" + file + "' -");
    }
};

TEST_F(FormList, MarksEveryEntryThenListsTheTypeAskedFor) {
    const auto cwd = std::filesystem::current_path();
    script.dialog("H0980").type("artdf", "KD").press("OK");
    script.message("H9001");
    formlist();
    script.dialog("H0980").type("artdf", "").press("OK");  // blank: all, without the legend
    script.message("H9001");
    formlist();
    script.verify();
    ASSERT_EQ(runs.runs.size(), 2u);
    // The second call has replaced the KD list of the first. KDFORM2 is absent because it has no
    // file: a form marked N is not listed.
    EXPECT_EQ(printed(), (std::vector<std::string>{"ARCHIV1:J", "AUF01:J", "KDFORM1:J", "kdform3:J", "RECHNUNG:J"}));
    const auto e = entries();
    EXPECT_EQ(e.at("KDFORM2").dateiex, "N");
    EXPECT_EQ(e.at("RECHNUNG").dateiex, "J");  // marked although another type was printed first
    EXPECT_FALSE(dbf::workspace().area(area::RRWFORM).used());
    EXPECT_EQ(std::filesystem::current_path(), cwd);  // written by its full path
}

TEST_F(FormList, ACancelKeepsTheMarksAndPrintsNothing) {
    // The file goes while the entry stays, so the mark of AUF01 has to turn to N.
    std::filesystem::remove(forms / "auf01.rrw");
    // ZZ is no list type, which brings up the legend H0975.
    script.dialog("H0980").type("artdf", "zz").press("OK");
    script.dialog("H0975").key(ui::key::Esc);  // the legend cancelled: blank again, all lists
    script.message("H9001");
    formlist();
    script.dialog("H0980").press("Abbruch");
    formlist();
    script.verify();
    // Two calls but one run: the cancelled one did not print, and the table still shows the list
    // of the first.
    ASSERT_EQ(runs.runs.size(), 1u);
    EXPECT_EQ(printed(), (std::vector<std::string>{"ARCHIV1:J", "KDFORM1:J", "kdform3:J", "RECHNUNG:J"}));
    EXPECT_EQ(entries().at("AUF01").dateiex, "N");
    EXPECT_EQ(entries().at("ARCHIV1").dateiex, "J");
    EXPECT_TRUE(g<DialogState>().esca);
}

TEST_F(FormList, TheFormHasItsHeadingsOnEveryPage) {
    // The files are needed because forms without one are left out of the list. A hundred entries
    // fill more than one page and, by the checks at the end, no more than two.
    for (int k = 1; k <= 100; ++k) formFile("liste" + std::to_string(k));
    {
        dbf::WorkArea& cat = dbf::workspace().select(area::RRWFORM);
        ASSERT_TRUE(netopen("rrwform", "S", 2, 0, g<Folders>().reportpfad, {"rrwform", "rrwform1"}));
        for (int k = 1; k <= 100; ++k) {
            // DATEIEX is not set here; formlist() has to find the files and mark the entries
            // itself.
            ASSERT_TRUE(cat.appendBlank());
            cat.fieldPut("FORMULAR", xb::Value("LISTE" + std::to_string(k)));
            cat.fieldPut("ART", xb::Value(std::string("LI")));
            cat.fieldPut("BESCHREIB", xb::Value("Liste Nummer " + std::to_string(k)));
            cat.unlock();
        }
    }
    script.dialog("H0980").type("artdf", "LI").press("OK");
    script.message("H9001");
    formlist();
    script.verify();
    // Made after formlist() and before pdf(), which reads its company heading from this folder.
    test::makeCatalogueTable(listen, "PSFIRMA", {{{"FIKOPF1", xb::Value(std::string("Elektro Muster GmbH, Bonn"))}}});
    const std::string text = pdf();
    // pdftotext closes a page with a form feed, so the text from the first one on belongs to page
    // 2. Without the ASSERT below, substr() would throw if there were none.
    const std::size_t page2 = text.find('\f');
    ASSERT_NE(page2, std::string::npos) << text;
    const std::string second = text.substr(page2);
    for (const char* s : {"Elektro Muster GmbH, Bonn", "Formularliste", "Beschreibung", "Datum", "Seite 2 von 2",
                          "Anzahl Formulare: 100"})
        EXPECT_NE(second.find(s), std::string::npos) << s << " on page 2:\n" << second;
    EXPECT_NE(text.find("Seite 1 von 2"), std::string::npos);
    EXPECT_EQ(text.find("Seite 3"), std::string::npos);
}

}  // namespace
}  // namespace veq
