// A short office day: workstations at work on one installation at the same moment,
// through the menu, with a DATANORM update and a backup beside them. Nothing a
// workstation confirmed is lost, each number is given once, the invoices' and credit
// notes' numbers have no gap, and the indexes agree with their tables.
#include "road/office_day.h"

namespace veq {
namespace {

class OfficeDayRoad : public road::OfficeDay {};

TEST_F(OfficeDayRoad, WorkstationsAtWorkAtOnceLoseNothingAndGiveEachNumberOnce) {
    ASSERT_TRUE(runDay(6, 2)) << "a workstation failed";
    expectEverythingOnFile();
    EXPECT_EQ(jobsConfirmed.size(), 12u);
    printFigures("office_day_short");
}

}  // namespace
}  // namespace veq
