// The office day on the road: workstations at work on one installation at the same
// moment, through the menu, some killed at random moments and one inside an invoice
// print, new customers and suppliers under the numbers proposed from one counter, jobs
// archived while colleagues work, and the DATANORM update and the backup at the day's
// end. Nothing a workstation confirmed is lost (a
// killed one's neither), each number is given once, the numbers have no gap but one a
// killed printout may leave, and every index agrees with its table. No workstation is
// refused what a colleague's ordinary work holds a moment: every refusal fails it.
#include "road/office_day.h"

namespace veq {
namespace {

class OfficeDayRoad : public road::OfficeDay {};

TEST_F(OfficeDayRoad, WorkstationsAtWorkAtOnceLoseNothingAndGiveEachNumberOnce) {
    ASSERT_TRUE(runDay(6, 3, 2, 17, 1)) << "a workstation failed";
    expectEverythingOnFile();
    EXPECT_EQ(spentInPrints.size(), 1u) << "one workstation killed inside an invoice print";
    EXPECT_EQ(killed, 3) << "two workstations killed during the day, one inside a print";
    EXPECT_GE(jobsConfirmed.size(), 9u) << "the three workstations not killed: three jobs each";
    printFigures("office_day_short");
}

// The office's day at its real size: twenty workstations, each seed a day of its own mix.
class OfficeDayAtTwenty : public road::OfficeDay, public ::testing::WithParamInterface<unsigned> {};

TEST_P(OfficeDayAtTwenty, EveryWorkstationsWorkGoesThroughBesideItsColleagues) {
    ASSERT_TRUE(runDay(20, 2, 1, GetParam(), 1)) << "a workstation failed";
    expectEverythingOnFile();
    EXPECT_GE(killed, 1) << "a workstation killed during the day";
    // The actions that read or hold the number carriers are in the day.
    for (const char* kind : {"kunde", "lieferer", "auftragsnummer", "bestellerfassung", "archivierung",
                             "reorganisation"})
        EXPECT_GT(figures.count(kind), 0u) << "no " << kind << " all day";
    EXPECT_GT(suppliersConfirmed.size(), 1u) << "no supplier entered all day";
    printFigures("office_day_twenty");
}

INSTANTIATE_TEST_SUITE_P(Seeds, OfficeDayAtTwenty, ::testing::Values(3u, 5u, 8u));

}  // namespace
}  // namespace veq
