// The supplier turnover of a job from the invoicing folder's yearly tables.
#include "editor/actaltu.h"
#include "editor_fixture.h"

namespace veq::test {
namespace {

using V = xb::Value;

dbf::Structure vblStructure() {
    return {{"VORGANG", 'C', 10, 0}, {"RNR", 'C', 10, 0}, {"RDAT", 'D', 8, 0}, {"RBETRAG", 'N', 10, 2},
            {"FA", 'C', 20, 0}};
}
// Text goes in unpadded, although VORGANG is ten characters wide, and the amount keeps the two
// decimals of RBETRAG.
Line invoice(const char* job, const char* rnr, const char* rdat, double betrag) {
    return {{"VORGANG", V(job)}, {"RNR", V(rnr)}, {"RDAT", V(xb::ctod(rdat))}, {"RBETRAG", V(betrag, 2)},
            {"FA", V("Grosshandel")}};
}

TEST_F(EditorTest, SupplierTurnoverFromEveryYearlyTableOfTheJob) {
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    g<Folders>().localpfad = inst.driveFolder("LOKAL");
    const fs::path fakt = inst.folder("FAKT");
    testsupport::makeTableByName(fakt / "vbl.dbf", vblStructure(), {invoice("123", "R1", "01.02.2024", 100)});
    // R3 belongs to job 1234, which merely begins with 123; matching on the prefix would add its 7
    // to the sum.
    testsupport::makeTableByName(fakt / "vbl19.dbf", vblStructure(),
                                 {invoice("123", "R2", "01.02.2019", 50), invoice("1234", "R3", "01.02.2019", 7)});
    // R4 has leading blanks in its job number and must stay out. R5 carries a 2024 date in the
    // table of 23, so its place in the result shows that the date counts, not the table's name.
    testsupport::makeTableByName(fakt / "vbl23.dbf", vblStructure(),
                                 {invoice("  123", "R4", "01.02.2023", 9), invoice("123", "R5", "01.02.2024", -20)});
    ASSERT_TRUE(rereadSupplierInvoices());
    // The temporary table belongs in the local folder; the invoicing folder must stay free of it.
    EXPECT_TRUE(fs::exists(inst.folder("LOKAL") / "vtemp.dbf"));
    EXPECT_FALSE(fs::exists(fakt / "vtemp.dbf"));
    std::vector<std::string> numbers;
    double sum = 0;
    // Trailing blanks in the job asked for make no difference. The sum is 50 + 100 - 20 = 130.
    for (const SupplierInvoice& i : supplierInvoices("123  ")) {
        numbers.push_back(xb::rtrim(i.rnr));
        sum += i.rbetrag;
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"R2", "R1", "R5"}));
    EXPECT_DOUBLE_EQ(sum, 130);
}

TEST_F(EditorTest, SupplierTurnoverWithoutTheInvoiceTableSaysSo) {
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    g<Folders>().localpfad = inst.driveFolder("LOKAL");
    // The folder holds no vbl table here. The message has to be scripted before the call that
    // raises it.
    script.message("");
    EXPECT_FALSE(rereadSupplierInvoices());
}

}  // namespace
}  // namespace veq::test
