#include <filesystem>

#include "dbf/limits.h"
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

// A memo file with 95 % of its block numbers used: the run treats the table as ever
// and names the file in its summary, while there is still room to act.
TEST_F(ReorgTest, AFileNearItsFormatsLimitIsNamedInTheSummary) {
    const std::string memo = dbf::findFile(os::native(netpath("OBMEMO", folder("kdpfad")) + ".dbt"));
    ASSERT_TRUE(dbf::fileExists(memo));
    std::filesystem::resize_file(memo, dbf::limits::maxMemoBytes / 1000 * 955);
    expectRun();
    run();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_NE(summary().find("OBMEMO.DBT hat 95 % der 2 TB einer Memodatei erreicht"), std::string::npos) << summary();
    EXPECT_EQ(summary().find("übersprungen"), std::string::npos) << summary();
}

}  // namespace
}  // namespace veq::test
