// Whether a stamp lies far enough back that any later change moves it: a stamp of whole
// seconds (a file system without nanoseconds, as ext3) passes only two seconds on, one of
// nanoseconds once the clock ticked.
#include <gtest/gtest.h>

#include <time.h>

#include "os/stamps.h"

namespace {

TEST(Stamps, AStampOfWholeSecondsPassesOnlyTwoSecondsOn) {
    const timespec now = os::coarseClock();
    // Half a second to a second and a half back: long past the clock's tick, within the
    // two seconds of a stamp of whole seconds, with half a second to spare on a busy machine.
    const time_t second = now.tv_nsec < 500000000L ? now.tv_sec - 1 : now.tv_sec;
    const timespec whole{second, 0};
    const timespec fine{second, 1};
    ASSERT_LT(os::clockTickNanos(), 500000000L);
    EXPECT_FALSE(os::stampPassed(whole)) << "a stamp of whole seconds within its two seconds";
    EXPECT_TRUE(os::stampPassed(fine)) << "a stamp of nanoseconds past the clock's tick";
    EXPECT_TRUE(os::stampPassed(timespec{now.tv_sec - 3, 0})) << "a stamp of whole seconds three seconds back";
}

}  // namespace
