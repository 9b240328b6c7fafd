// The calendar control: month arithmetic, the grid, and the keys and clicks of a dialog.
#include <gtest/gtest.h>

#include "ui/calendar.h"
#include "ui/dialog.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "ui/read.h"

namespace {

using xb::Date;
namespace key = ui::key;

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d); }

// A day that the target month lacks falls back to that month's last day: 31 January plus one month
// is 29 February in 2024 but 28 February in 2023. The last row pins the upper limit: a step beyond
// December 9999 leaves the date as it was.
TEST(Calendar, MonthsKeepTheDayWithinTheMonth) {
    struct Case {
        Date from;
        int months;
        Date to;
    } cases[] = {
        {ymd(2024, 1, 31), 1, ymd(2024, 2, 29)}, {ymd(2023, 1, 31), 1, ymd(2023, 2, 28)},
        {ymd(2024, 3, 31), -1, ymd(2024, 2, 29)}, {ymd(2024, 12, 15), 1, ymd(2025, 1, 15)},
        {ymd(2025, 1, 15), -1, ymd(2024, 12, 15)}, {ymd(2024, 2, 29), 12, ymd(2025, 2, 28)},
        {ymd(2024, 5, 8), -12, ymd(2023, 5, 8)},  {ymd(9999, 12, 1), 1, ymd(9999, 12, 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::addMonths(c.from, c.months), c.to) << xb::dtos(c.from) << " " << c.months;
    EXPECT_EQ(ui::calendarStep(ymd(2024, 5, 8), ui::CalendarStep::NextYear), ymd(2025, 5, 8));
    EXPECT_EQ(ui::calendarStep(ymd(2024, 5, 8), ui::CalendarStep::PreviousMonth), ymd(2024, 4, 8));
    EXPECT_EQ(ui::calendarStep(ymd(2024, 5, 8), ui::CalendarStep::Today), Date::today());
}

// May 2024 gives two days of April, the 31 of May and nine of June, so 42 cells or six whole
// weeks.
TEST(Calendar, GridStartsOnTheMondayOfTheFirstWeek) {
    const auto may = ui::monthGrid(ymd(2024, 5, 8));  // 1 May 2024 is a Wednesday
    EXPECT_EQ(may.front(), ymd(2024, 4, 29));
    EXPECT_EQ(may[2], ymd(2024, 5, 1));
    EXPECT_EQ(may.back(), ymd(2024, 6, 9));
    const auto sept = ui::monthGrid(ymd(2025, 9, 30));  // 1 September 2025 is a Monday
    EXPECT_EQ(sept.front(), ymd(2025, 9, 1));
    // An empty date falls back to the current month. Monday being 2, dow() counts from Sunday as
    // 1.
    EXPECT_EQ(ui::monthGrid(Date()).front().dow(), 2);  // today's month, from a Monday
}

TEST(Calendar, KeysAndClicksMoveTheDateAndEnterAnswersIt) {
    struct Case {
        int code;
        Date to;
    } cases[] = {
        {key::Left, ymd(2024, 5, 7)},   {key::Right, ymd(2024, 5, 9)},  {key::Up, ymd(2024, 5, 1)},
        {key::Down, ymd(2024, 5, 15)},  {key::PgUp, ymd(2024, 4, 8)},   {key::PgDn, ymd(2024, 6, 8)},
        {key::withCtrl(key::PgUp), ymd(2023, 5, 8)}, {key::withCtrl(key::PgDn), ymd(2025, 5, 8)},
        {key::Home, Date::today()},
    };
    for (const auto& c : cases) {
        Date d = ymd(2024, 5, 8);
        EXPECT_EQ(ui::calendarKey(d, c.code), c.to) << c.code;
    }
    // A key that means nothing to the calendar gives a result that tests false, which is how it
    // differs from a key that yields a date.
    EXPECT_FALSE(ui::calendarKey(ymd(2024, 5, 8), 'x'));

    ui::headless::Script s;
    Date chosen = ymd(2024, 5, 8);
    int activations = 0;
    // The date goes from 8 May to 9 May by the key, to 9 June by the step and to 24 June by the
    // click. Enter then confirms it.
    s.dialog("Kalender")
        .key(key::Right)
        .step("chosen", ui::CalendarStep::NextMonth)
        .check([](ui::Dialog& d) { EXPECT_EQ(d.valueText(*d.item("ITEM_1")), "09.06.2024"); })
        .chooseDate("chosen", ymd(2024, 6, 24))
        .key(key::Enter);
    ui::GetList gl;
    gl.calendar(0, 0, 0, 0, ui::anchor(chosen, "chosen"), {});
    gl.button(10, 0, "Ok", ui::ends(ui::Confirmed));
    ui::ReadOptions o;
    // Answering Default leaves the handling of events unchanged, so the handler can count without
    // steering the dialog.
    o.handler = [&](const ui::Event& ev, ui::Dialog&, ui::Item*) {
        if (ev.kind == ui::ActivateEvent) ++activations;
        return ui::Default;
    };
    EXPECT_TRUE(ui::read(gl, "Kalender", o));
    s.verify();
    EXPECT_EQ(chosen, ymd(2024, 6, 24));
    EXPECT_EQ(activations, 3);
}

}  // namespace
