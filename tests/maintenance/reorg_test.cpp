#include "dbf/table.h"
#include "maintenance/reorg_fixture.h"
#include "tables/stamsatz.h"

namespace veq::test {
namespace {

TEST_F(ReorgTest, AFreshInstallationIsReorganisedWithNothingSkipped) {
    // The order lines of a year, as the orders make them, get their three indexes.
    dbf::Table::create(tablePath("bestel26", "veqpfad"), *layoutStructure("veq28", 40));
    append("BESTEL26", "veqpfad", {{{"BESTNR", xb::Value("B1")}}});
    expectRun();
    run();
    EXPECT_TRUE(script.done()) << script.transcript();
    expectIndexesAgree("BESTEL26", "veqpfad");
    EXPECT_EQ(summary().find("übersprungen"), std::string::npos) << summary();
    EXPECT_NE(journalText().find("ENDE"), std::string::npos) << journalText();
}

}  // namespace
}  // namespace veq::test
