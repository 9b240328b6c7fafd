#include "maintenance/reorg_fixture.h"

namespace veq::test {
namespace {

TEST_F(ReorgTest, AFreshInstallationIsReorganisedWithNothingSkipped) {
    expectRun();
    run();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(summary().find("übersprungen"), std::string::npos) << summary();
    EXPECT_NE(journalText().find("ENDE"), std::string::npos) << journalText();
}

}  // namespace
}  // namespace veq::test
