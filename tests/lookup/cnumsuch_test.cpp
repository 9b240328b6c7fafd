#include <gtest/gtest.h>

#include "lookup/cnumsuch.h"
#include "picker_fixture.h"
#include "support/seekpass.h"

namespace veq {
namespace {

using JobOutcome = JobPick::Outcome;
namespace fs = std::filesystem;

class Cnumsuch : public test::PickerTest {
protected:
    std::vector<std::string> browsedAt;  // short name under the cursor when the browse opened
    void SetUp() override {
        PickerTest::SetUp();
        jobs({{1234, "00012", "MEIER", "Bad"}, {1300, "00014", "SCHULZ", "Keller"}, {1400, "00012", "MEIER", "Garten"}});
        pickerServices().caufsuch = [this](double) {
            dbf::WorkArea& vordat = ws.area(7);
            browsedAt.push_back(vordat.eof() ? "<eof>" : field(7, "KURZNAME"));
            if (browse) browse(vordat);
            else g<DialogState>().esca = true;
            return true;
        };
        ws.select(3);
    }
};

TEST_F(Cnumsuch, AJobNumberIsTakenAtOnceWithoutItsDocument) {
    g<FirmSettings>().minschalter = "?";
    JobPick pick = cnumsuch("1300 ");
    EXPECT_EQ(pick.outcome, JobOutcome::Taken);
    EXPECT_TRUE(pick.fieldAccepts());
    EXPECT_EQ(g<Session>().nummerdf, 1300);
    EXPECT_EQ(g<JobContext>().cnummerdf, "1300");
    EXPECT_EQ(g<JobContext>().cauftrag, xb::padr("SCHULZ", 15));
    EXPECT_EQ(g<FirmSettings>().minschalter, " ");  // the job's AMINS
    EXPECT_EQ(ws.selected(), 7);                   // the shortcut leaves the job master selected
    EXPECT_FALSE(ws.area(8).used());               // although A1300 does not exist

    g<JobContext>().cnummerdf = "x";
    pick = cnumsuch1("1234");
    EXPECT_EQ(pick.outcome, JobOutcome::Taken);
    EXPECT_EQ(g<JobContext>().cauftrag1, xb::padr("MEIER", 15));
    EXPECT_EQ(g<JobContext>().cnummerdf, "x");
    EXPECT_TRUE(g<JobContext>().cnummer1df.empty());
    EXPECT_TRUE(browsedAt.empty());
}

TEST_F(Cnumsuch, TheShortNameOfACustomerWithOneJobTakesIt) {
    JobPick pick = cnumsuch("SCHULZ");
    EXPECT_EQ(pick.outcome, JobOutcome::Taken);
    EXPECT_EQ(g<Session>().nummerdf, 1300);
    EXPECT_TRUE(g<JobContext>().cnummerdf.empty());  // the field keeps what was typed
    pick = cnumsuch1("SCHULZ");
    EXPECT_EQ(pick.outcome, JobOutcome::Taken);
    EXPECT_EQ(g<JobContext>().cauftrag1, xb::padr("SCHULZ", 15));
    EXPECT_TRUE(browsedAt.empty());
}

TEST_F(Cnumsuch, OtherEntriesOpenTheBrowseWhereTheyWouldStand) {
    struct Case {
        const char* typed;
        const char* at;
    };
    const Case cases[] = {
        {"MEIER", "MEIER"},   // two jobs of one customer
        {"     ", "MEIER"},   // empty: the top of the short-name order
        {"MUELL", "SCHULZ"},  // a name not there: the next one
        {"1250", "SCHULZ"},   // a number not there: where it would stand in number order
        {"9999", "<eof>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        browsedAt.clear();
        EXPECT_EQ(cnumsuch(c.typed).outcome, JobOutcome::Cancelled);
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_EQ(ws.selected(), 3);
        ASSERT_EQ(browsedAt.size(), 1u);
        EXPECT_EQ(browsedAt[0], c.at);
    }
    script.verify();
}

TEST_F(Cnumsuch, AJobChosenInTheBrowseIsPickedWithItsDocument) {
    document(1400, {20, 10});
    browse = [](dbf::WorkArea& vordat) {
        vordat.setOrder(1);
        vordat.seek(testsupport::seekPass(), xb::Value(1400, 0));
    };
    JobPick pick = cnumsuch1("MEIER");
    EXPECT_EQ(pick.outcome, JobOutcome::Picked);
    EXPECT_EQ(pick.number, 1400);
    EXPECT_EQ(g<JobContext>().cnummer1df, "1400");
    EXPECT_EQ(number(8, "APOS"), 10);
    EXPECT_EQ(ws.selected(), 3);
    pick = cnumsuch("MEIER");
    EXPECT_EQ(g<JobContext>().cnummerdf, "1400");
    EXPECT_EQ(g<JobContext>().vorstr, "");  // only the number field keeps its entry there

    // The document gone between browse and test: the second refusal window.
    ws.area(8).close();
    fs::remove(ang / "A1400.dbf");
    script.dialog("Auswahl Auftrag").press("OK");
    pick = cnumsuch("MEIER");
    EXPECT_EQ(pick.outcome, JobOutcome::Refused);
    EXPECT_FALSE(pick.fieldAccepts());
    EXPECT_EQ(g<JobContext>().cnummerdf, "1400");
    script.verify();
}

}  // namespace
}  // namespace veq
