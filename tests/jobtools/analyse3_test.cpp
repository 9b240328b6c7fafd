// The contribution-margin analysis through its dialogs: the figures of the result screen,
// two passes of which only the first job has its own wage cost per hour, and the rules
// of its figures (percentages, times, bases of 0).
#include <gtest/gtest.h>

#include "data/workstation.h"
#include "dbf/error.h"
#include "editor/editor_fixture.h"
#include "jobtools/analyse3.h"
#include "jobtools/jobtoolsactions.h"
#include "state/document.h"
#include "state/firm.h"
#include "support/files.h"
#include "support/mounted.h"
#include "support/seekpass.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {
namespace {

class Analyse3Test : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        registerJobtoolsActions(actionTable());
        DocumentContext& dc = g<DocumentContext>();
        dc.wnr0 = "H1030";
        dc.wnr2 = "H1032";
        dc.wnr5 = "H1035";
        dc.wnr6 = "H1036";
        dc.wnr7 = "H1037";
        g<FirmSettings>().lkfiko = 40;
        g<Folders>().vorpfad = inst.driveFolder("ANG");
    }
    static Line l(double apos, const std::string& artsch, const std::string& ga, double menge, double lohn,
                  double min, double bpreis, double npreis) {
        Line r = line(apos, artsch, " ", ga, menge);
        r["LOHN"] = xb::Value(lohn, 2);
        r["MIN"] = xb::Value(min, 3);
        r["BPREIS"] = xb::Value(bpreis, 2);
        r["NPREIS"] = xb::Value(npreis, 2);
        return r;
    }
    // The document of kind V of the job, written and closed again.
    void jobList(double job) {
        const std::vector<Line> lines = {l(1, "DOSE", "N", 2, 10, 45, 50, 40), l(2, "TEXTZEILE", "N", 1, 9, 9, 9, 9),
                                         l(3, "STD", "L", 1.5, 60, 0, 0, 0)};
        const std::string name = "V" + xb::alltrim(xb::str(job, 10, 0));
        testsupport::makeTableByName(inst.folder("ANG") / (name + ".dbf"), SATZAUF(40), lines, {{name + ".ntx", "APOS"}});
    }
    void jobWageCost(double job, double lkfiko) {
        dbf::WorkArea& j = ws.area(area::VORDAT);
        j.setOrder(1);
        ASSERT_TRUE(j.seek(testsupport::seekPass(), xb::Value(job, 0)));
        ASSERT_TRUE(j.lockRecord());
        j.fieldPut("LKFIKO", xb::Value(lkfiko, 2));
        j.commit();
        j.unlock();
    }
    static std::string shown(ui::Dialog& d, const char* id) {
        const ui::Item* i = d.item(id);
        return i ? xb::alltrim(i->caption) : std::string("(none)");
    }
};

TEST_F(Analyse3Test, TwoPassesTheFirstAtTheJobsWageCostTheSecondAtTheFirms) {
    jobList(1234);
    jobList(99);
    jobWageCost(1234, 30);
    g<DocumentContext>().vor = "V";
    script.dialog("H1030").type("nummerdf", "1234").type("mfilter", "N").press("OK");
    script.dialog("H1032")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(shown(d, "matsumme"), "100.00 EUR");
            EXPECT_EQ(shown(d, "matsumme1"), "80.00 EUR");
            EXPECT_EQ(shown(d, "dbm"), "20.00 EUR");
            EXPECT_EQ(shown(d, "dbmp"), "25.0 %");
            EXPECT_EQ(shown(d, "lohnvk"), "110.00 EUR");
            EXPECT_EQ(shown(d, "lohnsumme1"), "90.00 EUR");
            EXPECT_EQ(shown(d, "dbl"), "20.00 EUR");
            EXPECT_EQ(shown(d, "dblp"), "22.2 %");
            // 90 minutes of positions and 1.5 hours of wage lines.
            EXPECT_EQ(shown(d, "zeit"), "3 h   0 min");
            EXPECT_EQ(shown(d, "dbg"), "40.00 EUR");
            EXPECT_EQ(shown(d, "dbgp"), "23.5 %");
        })
        .type("antwort2", "N")
        .press("OK");
    script.dialog("H1032").type("antwort3", "N").key(ui::key::Enter);
    script.dialog("H1036").type("antwort", "J").key(ui::key::Enter);
    script.dialog("H1030").type("nummerdf", "99").type("mfilter", "N").press("OK");
    script.dialog("H1032")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(shown(d, "lohnsumme1"), "120.00 EUR");
            EXPECT_EQ(shown(d, "dbl"), "-10.00 EUR");
            EXPECT_EQ(shown(d, "dblp"), "-8.3 %");
        })
        .type("antwort2", "N")
        .press("OK");
    script.dialog("H1032").type("antwort3", "N").key(ui::key::Enter);
    script.dialog("H1036").type("antwort", "N").key(ui::key::Enter);
    callAction("analyse3");
    EXPECT_TRUE(script.done());
    EXPECT_DOUBLE_EQ(g<FirmSettings>().lkfiko, 40);
    EXPECT_TRUE(g<DocumentContext>().num);
    EXPECT_DOUBLE_EQ(g<DocumentContext>().numdf, 99);
    EXPECT_FALSE(ws.area(area::DOCUMENT).used());
}

// The price change of factor 1.10 on a disk that is full by the time it writes: said,
// and the document as it was.
TEST_F(Analyse3Test, APriceChangeOnAFullDiskIsSaidAndChangesNothing) {
    testsupport::Mounted disk(inst.folder("ANG").string(), "size=512k");
    if (!disk.ok()) GTEST_SKIP() << "no tmpfs to be mounted here";
    jobList(1234);
    const fs::path file = inst.folder("ANG") / "V1234.dbf";
    const std::string before = testsupport::readFile(file);
    g<DocumentContext>().vor = "V";
    script.dialog("H1030").type("nummerdf", "1234").type("mfilter", "N").press("OK");
    script.dialog("H1032").type("antwort2", "N").press("OK");
    script.dialog("H1032").type("antwort3", "J").key(ui::key::Enter);
    script.dialog("Eingabe Veränderungsfaktor").type("matfaktor", "1.10").type("lohnfaktor", "1").key(ui::key::Enter);
    script.dialog("Auftragsanalyse Vergleich").type("antwort3", "N").key(ui::key::Enter);
    script.dialog("Änderung Preise").check([&disk](ui::Dialog&) { disk.fill(); }).type("antwort4", "J").key(ui::key::Enter);
    script.window();
    auto& said = script.message("H1035");
    script.dialog("H1036").type("antwort", "N").key(ui::key::Enter);
    callAction("analyse3");
    EXPECT_TRUE(script.done()) << script.transcript();
    ASSERT_GE(said.lines().size(), 4u);
    EXPECT_EQ(said.lines().at(1), "Die Zeilen konnten nicht geschrieben werden:");
    EXPECT_NE(said.lines().at(2).find("V1234"), std::string::npos);
    EXPECT_EQ(said.lines().at(3), "das Dokument bleibt unverändert");
    EXPECT_FALSE(ws.area(area::DOCUMENT).used());
    EXPECT_EQ(testsupport::readFile(file), before);
}

// A job list another workstation has open (being edited) is not taken: the analysis
// says which file is held and changes nothing.
TEST_F(Analyse3Test, AJobListHeldByAnotherWorkstationIsNamedAndNotChanged) {
    jobList(1234);
    const fs::path file = inst.folder("ANG") / "V1234.dbf";
    const std::string before = testsupport::readFile(file);
    OtherWorkstation other(OtherWorkstation::opens(file.string(), dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    g<Network>().netdf = 1;
    g<DocumentContext>().vor = "V";
    // The job field refuses the job; the user gives up.
    script.dialog("H1030").type("nummerdf", "1234").key(ui::key::Tab).expectFocus("nummerdf").key(ui::key::Esc);
    auto& held = script.message("H9010");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    script.message("H9010");
    callAction("analyse3");
    EXPECT_TRUE(script.done()) << script.transcript();
    other.release();
    ASSERT_FALSE(held.lines().empty());
    EXPECT_NE(held.lines().at(1).find("V1234 von einer anderen Anwendung im Netz gesperrt"), std::string::npos);
    EXPECT_EQ(testsupport::readFile(file), before);
}

// A job list whose file is damaged is not taken: the error names the file (the menu
// frame shows it and closes every table), and its bytes stay as they are.
TEST_F(Analyse3Test, ADamagedJobListIsSaidAndNotChanged) {
    jobList(1234);
    const fs::path file = inst.folder("ANG") / "V1234.dbf";
    std::string bytes = testsupport::readFile(file);
    bytes.resize(40);  // the header cut off within its field descriptors
    testsupport::writeFile(file, bytes);
    g<DocumentContext>().vor = "V";
    script.dialog("H1030").type("nummerdf", "1234").key(ui::key::Tab);
    try {
        callAction("analyse3");
        ADD_FAILURE() << "the damage went unnoticed";
    } catch (const dbf::Error& e) {
        EXPECT_NE(std::string(e.what()).find("V1234.dbf"), std::string::npos) << e.what();
    }
    ws.closeAll();
    EXPECT_EQ(testsupport::readFile(file), bytes);
}

TEST(AnalysisFiguresRules, PercentagesTimesAndBasesOfZero) {
    EXPECT_DOUBLE_EQ(marginPercent(-12.34, 100), -12.3);
    EXPECT_DOUBLE_EQ(marginPercent(12.35, 100), 12.4);
    EXPECT_DOUBLE_EQ(marginPercent(5, 0), 0);
    CostingSums s;
    s.minsumme = 90;
    s.sstunden = 1.5;
    s.lkfiko = 0;
    s.lohnsumme = 30;
    s.slohnsumme = 45;
    s.sdbl = 45;
    const AnalysisFigures f = analysisFigures(s);
    EXPECT_DOUBLE_EQ(f.stunde, 3);
    EXPECT_DOUBLE_EQ(f.minute1, 0);
    // A wage cost of 0: no own wage cost, the wage margin is the whole wage.
    EXPECT_DOUBLE_EQ(f.lohnsumme1, 0);
    EXPECT_DOUBLE_EQ(f.dbl, 75);
    EXPECT_DOUBLE_EQ(f.dblp, 0);
    const AnalysisFigures none = analysisFigures(CostingSums{});
    EXPECT_DOUBLE_EQ(none.stunde + none.minute1 + none.astunde + none.aminute1 + none.dbgp, 0);
}

}  // namespace
}  // namespace veq::test
