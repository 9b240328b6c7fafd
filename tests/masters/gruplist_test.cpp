// The group article list: PGRUPPAR with one record per group, the texts of each group's
// own article record and the components with their suppliers; the form "grliste" read
// back from the PDF.
#include <gtest/gtest.h>

#include <cstdio>

#include "masters/grouparts_fixture.h"
#include "state/actions.h"
#include "support/pdftext.h"

namespace veq::test {
namespace {

using Gruplist = GroupArticles;

// Gives a number a set count of decimals so that it compares as text: 2.0 with two decimals
// becomes 2.00, 10.0 with none becomes 10.
std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Reads the list's table back through a workspace of its own, so the test's areas and their record
// positions stay untouched. Each record becomes one line joined by bars; a blank text leaves
// nothing between two bars, as in OHNEART||ROHR. LI1 is not trimmed, so padding there would show
// up in a comparison.
std::vector<std::string> printedRecords(const std::string& folder) {
    dbf::Workspace reader;
    dbf::WorkArea& a = reader.select(1);
    EXPECT_TRUE(a.open(folder + "/PGRUPPAR.DBF"));
    std::vector<std::string> out;
    for (a.goTop(); !a.eof(); a.skip(1))
        out.push_back(xb::alltrim(a.fieldGet("ARTSCH").text()) + "|" + xb::alltrim(a.fieldGet("GRARTTEXT1").text()) + "|" +
                      xb::alltrim(a.fieldGet("ART1").text()) + "|" + a.fieldGet("LI1").text() + "|" +
                      fixed(a.fieldGet("MENGE1").number(), 2) + "|" +
                      fixed(a.fieldGet("GRMIN").number(), 0));
    return out;
}

TEST_F(Gruplist, EveryGroupWithItsOwnTextsAndComponentsOnEveryPage) {
    dbf::WorkArea& gr = ws.area(area::GRUPPART);
    // Fourteen groups beside the fixture's own bring the list to 17 records and its printout onto
    // a second page.
    for (int n = 1; n <= 14; ++n) {
        ASSERT_TRUE(gr.appendBlank());
        gr.fieldPut("ARTSCH", xb::Value(xb::padr("SET" + std::to_string(100 + n), 15)));
        gr.fieldPut("ART1", xb::Value(xb::padr("KABEL" + std::to_string(n), 15)));
        gr.fieldPut("LI1", xb::Value(std::string("RX")));
        gr.fieldPut("MENGE1", xb::Value(n, 2));
        // Slots 2 and 3 stay blank, so the components have a gap between the first and the fourth.
        gr.fieldPut("ART4", xb::Value(xb::padr("DOSE", 15)));
        gr.fieldPut("MENGE4", xb::Value(3.5, 2));
        gr.unlock();
    }
    // Expected messages are scripted before the action runs; verify afterwards checks that they
    // came.
    script.message("H9001");
    callAction("gruplist");
    script.verify();
    const std::vector<std::string> records = printedRecords(inst.folder("LISTEN").string());
    // Stops the test here on a wrong count, because the fixed positions 0 and 15 are read next.
    // Between them lie fourteen places, one for each SET group.
    ASSERT_EQ(records.size(), 17u);
    EXPECT_EQ(records[0], "OHNEART||ROHR|SO|2.00|10") << "another supplier's article gives no texts";
    EXPECT_EQ(records[15], "VERTEILER|Verteiler komplett|ROHR|SO|2.00|30");

    std::string pdfs;  // named in the failure: where the printout went instead
    for (const auto& e : std::filesystem::recursive_directory_iterator(inst.root()))
        if (e.path().extension() == ".PDF" || e.path().extension() == ".pdf") pdfs += e.path().string() + " ";
    ASSERT_TRUE(std::filesystem::exists(pdf("Gruppenartikel"))) << pdfs;
    const std::string text = testsupport::pdfLayoutText(pdf("Gruppenartikel").string());
    EXPECT_NE(text.find("Elektro Muster GmbH"), std::string::npos);
    EXPECT_NE(text.find("Verteiler komplett"), std::string::npos);
    const auto group = text.find("SET107");
    ASSERT_NE(group, std::string::npos);
    // KABEL7 has to stand between its own group and the next one. Were it missing, find would
    // return npos, the largest value, and the comparison with SET108 would fail.
    EXPECT_LT(group, text.find("KABEL7", group));
    EXPECT_LT(text.find("KABEL7", group), text.find("SET108"));
    EXPECT_NE(text.find("Seite 2 von 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("Seite 3"), std::string::npos);
}

TEST_F(Gruplist, AnEmptyTablePrintsNothing) {
    dbf::WorkArea& gr = ws.select(area::GRUPPART);
    // Deleting only marks a record in a dBase table, so the records are still in the file when the
    // list runs.
    for (gr.goTop(); !gr.eof(); gr.skip(1)) {
        ASSERT_TRUE(gr.lockRecord());
        gr.deleteRecord();
        gr.unlock();
    }
    script.message("H9014");
    callAction("gruplist");
    script.verify();
    EXPECT_FALSE(std::filesystem::exists(pdf("Gruppenartikel")));
}

}  // namespace
}  // namespace veq::test
