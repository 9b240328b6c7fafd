// The customer and supplier lists: the range of short names, the print work table filled
// in short-name order, a stop on request, and the forms printed into a PDF.
#include <gtest/gtest.h>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "masters/lieflist.h"
#include "masters/masterlist.h"
#include "masters/perslist.h"
#include "print/print_fixture.h"
#include "report/run.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "support/catalogue_tables.h"
#include "support/command.h"
#include "support/installation.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq {
namespace {

// Both bounds work as beginnings of names: up to MEIER still takes MEIERHOF, while MEIS lies
// beyond it. An empty bound leaves that side open, and case does not count, so "meier" falls
// within M to M.
TEST(NameRange, ABoundTakesEveryNameThatBeginsWithIt) {
    struct Case { const char* from; const char* to; std::vector<std::string> in, out; };
    const std::vector<Case> cases = {
        {"ME", "", {"ME", "MEIER", "ZANDER"}, {"MA"}},
        {"", "MEIER", {"ABEL", "MEIER", "MEIERHOF", "MEIER & SOHN"}, {"MEIS"}},
        {"M", "M", {"MAIER", "MZ-ELEKTRO", "MÜLLER", "meier"}, {"N-TEC", "LANG"}},
        {"K", "K", {"KAISER", "KZ-BAU"}, {"JUNG", "LANG"}},
        {"", "", {"", "ABEL", "ZZ"}, {}},
        {"N", "M", {}, {"MAIER", "N-TEC"}},  // reversed: nothing
    };
    for (const Case& c : cases) {
        // Each failure prints the bounds and the name, since a line number alone would not tell
        // which case of the table broke.
        for (const std::string& n : c.in) EXPECT_TRUE(inNameRange(n, c.from, c.to)) << c.from << ".." << c.to << ": " << n;
        for (const std::string& n : c.out) EXPECT_FALSE(inNameRange(n, c.from, c.to)) << c.from << ".." << c.to << ": " << n;
    }
}

// Sets up folders, forms and printer tables so that the list programs run to the end. Their print
// calls go to runs, which records them; what the forms look like is checked separately by pdfOf()
// on the work table the program left behind.
class Lists : public ::testing::Test {
protected:
    test::Installation inst;
    std::filesystem::path stamm = inst.folder("STAMM");
    ui::headless::Script script;
    test::RecordingRuntime runs;

    Lists() {
        g<Folders>().stpfad = "F:\\STAMM\\";
        g<Folders>().alpfad = inst.driveFolder("LISTEN");
        g<Folders>().druckpfad = g<Folders>().stpfad;
        g<PrintOptions>().rrwpfad = inst.driveFolder("FORMS");
        g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
        // The real forms from the source tree are used, so the tests notice when a form and its
        // work table no longer fit together.
        for (const char* form : {"perslist.rrw", "lieflist.rrw"})
            std::filesystem::copy_file(std::string(VEQ_SOURCE_DIR) + "/reports/" + form, inst.folder("FORMS") / form);
        test::makeCatalogueTable(stamm, "FIKONST8",
                                 {{{"DRUCKER1", xb::Value("HP1")}, {"DRUCKER2", xb::Value("HP1")}, {"DRUCKER3", xb::Value("HP1")},
                                   {"SCHACHT", xb::Value("N")}, {"VORSCHAU1", xb::Value("N")}, {"VORSCHAU2", xb::Value("N")},
                                   {"VORSCHAU3", xb::Value("N")}, {"KOPIEZAHL", xb::Value(1)}, {"DAUSWAHL", xb::Value("N")},
                                   {"DAUSWAHL2", xb::Value("N")}, {"DAUSWAHL3", xb::Value("N")}, {"MELDUNG", xb::Value(0)}}});
        test::makeCatalogueTable(stamm, "DRUCKTAB",
                                 {{{"DRUCKNAME", xb::Value("HP1")}, {"EDR", xb::Value("laser-1")}, {"PDFMAIL", xb::Value("N")}}});
        test::setPrinters("HP1", "HP1", "HP1");
        setReportRuntime(&runs);
    }
    // The runtime pointer refers to the member runs. It is reset here because the destructor body
    // runs before the members are destroyed; otherwise a later test could print through a dead
    // object.
    ~Lists() override { setReportRuntime(nullptr); }

    // People with these short names, the first `deleted` of them marked deleted.
    void people(const char* table, const std::vector<std::string>& names, std::size_t deleted = 0) {
        std::vector<test::Row> rows;
        // Numbers follow the order of names, so record k holds names[k - 1] and the deletion below
        // can go by record number.
        int nr = 0;
        for (const std::string& n : names)
            rows.push_back({{"PERSNR", xb::Value(std::to_string(++nr))}, {"KURZNAME", xb::Value(n)},
                            {"ADR1", xb::Value(n + " GmbH")}, {"ORT", xb::Value("Bonn")}});
        test::makeCatalogueTable(stamm, table, rows);
        if (deleted == 0) return;
        // A workspace of its own, closed at the end, so the program under test later opens the
        // table itself and finds the marks already in the file.
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        a.open((stamm / (xb::lower(table) + ".dbf")).string(), table);
        for (std::size_t k = 1; k <= deleted; ++k) {
            a.goTo(static_cast<std::uint32_t>(k));
            ASSERT_TRUE(a.lockRecord());
            a.deleteRecord();
        }
        a.close();
    }
    void range(const char* helpId, const std::string& from, const std::string& to) {
        script.dialog(helpId).type("wgdf1", from).type("wgdf2", to).press("OK");
    }
    std::vector<std::string> listed(const char* table) {
        std::vector<std::string> out;
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        // No index is opened, so the rows come in the order they were written. That is what lets a
        // comparison with this result prove the sorting.
        a.open((inst.folder("LISTEN") / (std::string(table) + ".DBF")).string(), "P", dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip(1)) out.push_back(xb::rtrim(a.fieldGet("KURZNAME").text()));
        return out;
    }
    // Call it after the list program has filled the LISTEN folder, for the form takes its data
    // from there. The PDF has a fixed name, so a second call within a test replaces the first
    // one's output.
    std::string pdfOf(const char* form) {
        report::Run run;
        EXPECT_TRUE(run.open(std::string(VEQ_SOURCE_DIR) + "/reports/" + form)) << run.lastError().text;
        run.setDataDir(inst.folder("LISTEN").string());
        const std::string pdf = (inst.folder("PDF") / "liste.pdf").string();
        run.setOutputFile(pdf);
        EXPECT_EQ(run.execute().status, 'N') << run.lastError().text;
        return testsupport::commandOutput("pdftotext -enc UTF-8 '" + pdf + "' -");
    }
};

TEST_F(Lists, TheCustomerRangeListsNoDeletedCustomerAndLeavesNoFilter) {
    // The deleted MÜLLER ALT would fall within M to M, so its absence shows that the mark is
    // respected and not just the range.
    people("PERSDAT", {"MÜLLER ALT", "ABEL", "MEIER", "MÜLLER", "MA", "ZANDER", "MZ"}, 1);
    range("H0510", "m", "m");
    script.message("H9001");  // the printout is being prepared
    perslist([] { return false; });
    script.verify();
    // MZ stands before MÜLLER because Ü sorts after Z in this order. ABEL and ZANDER lie outside
    // the range.
    EXPECT_EQ(listed("PPERSDAT"), (std::vector<std::string>{"MA", "MEIER", "MZ", "MÜLLER"}));
    ASSERT_EQ(runs.runs.size(), 1u);
    dbf::WorkArea& pers = dbf::workspace().area(area::PERSDAT);
    // The work area stays open after the run, so the name range must not linger in its filter; the
    // next program to use PERSDAT would miss customers.
    EXPECT_EQ(pers.filterText(), ".not. dele()");
    EXPECT_EQ(pers.order(), 2);
    const std::string text = pdfOf("perslist.rrw");
    for (const char* s : {"Kundenstammliste", "Kurzname M bis M, sortiert nach Kurzname", "MEIER GmbH",
                          "Anzahl Kunden: 4", "Seite 1 von 1"})
        EXPECT_NE(text.find(s), std::string::npos) << s << " in:\n" << text;
}

TEST_F(Lists, AReversedRangePrintsNothingAndAStopPrintsNothing) {
    people("PERSDAT", {"ABEL", "MEIER", "ZANDER"});
    range("H0510", "N", "M");
    script.message("H9014");
    perslist([] { return false; });
    range("H0510", "", "");
    int asked = 0;
    // The first question is answered with no and the second with yes, so the stop arrives once the
    // work is under way. No H9001 is queued for this run.
    perslist([&asked] { return ++asked == 2; });
    script.verify();
    EXPECT_TRUE(runs.runs.empty());
    EXPECT_EQ(dbf::workspace().area(area::PERSDAT).filterText(), ".not. dele()");
    // A stopped run must close its work table as well, or the area would still be taken at the
    // next print.
    EXPECT_FALSE(dbf::workspace().area(area::PRINT_LINES).used());
}

TEST_F(Lists, TheSupplierListCarriesTheCodesOverPages) {
    std::vector<std::string> names = {"MAIER", "MZ-ELEKTRO", "N-TEC", "KAISER", "KZ-BAU", "JUNG", "LANG"};
    // Adds KA HANDEL to KN HANDEL. With KAISER and KZ-BAU that makes 16 names under K, enough to
    // run on to a second page.
    for (int n = 0; n < 14; ++n) names.push_back("K" + std::string(1, static_cast<char>('A' + n)) + " HANDEL");
    people("LIEFDAT", names);
    range("H0610", "K", "K");
    script.message("H9001");
    lieflist([] { return false; });
    script.verify();
    const std::vector<std::string> got = listed("PLIEFDAT");
    EXPECT_EQ(got.size(), 16u);
    EXPECT_EQ(got.front(), "KA HANDEL");
    EXPECT_EQ(got.back(), "KZ-BAU");
    const std::string text = pdfOf("lieflist.rrw");
    for (const char* s : {"Liefererstammliste", "Anzahl Lieferer: 16", "Seite 2 von 2"})
        EXPECT_NE(text.find(s), std::string::npos) << s << " in:\n" << text;
}

}  // namespace
}  // namespace veq
