#include "ui/calendar.h"

#include "ui/keys.h"

namespace ui {

xb::Date shownDate(const xb::Date& bound) { return bound.empty() ? xb::Date::today() : bound; }

xb::Date addMonths(const xb::Date& d, int months) {
    const xb::Date from = shownDate(d);
    const int index = from.year() * 12 + (from.month() - 1) + months;
    const int year = index / 12, month = index % 12 + 1;
    int day = from.day();
    xb::Date to;
    while ((to = xb::Date::fromYmd(year, month, day)).empty() && day > 28) --day;
    return to.empty() ? from : to;  // beyond the years a date can hold: stays
}

xb::Date calendarStep(const xb::Date& d, CalendarStep step) {
    switch (step) {
        case CalendarStep::PreviousYear: return addMonths(d, -12);
        case CalendarStep::PreviousMonth: return addMonths(d, -1);
        case CalendarStep::Today: return xb::Date::today();
        case CalendarStep::NextMonth: return addMonths(d, 1);
        case CalendarStep::NextYear: return addMonths(d, 12);
    }
    return shownDate(d);
}

std::array<xb::Date, 42> monthGrid(const xb::Date& d) {
    const xb::Date shown = shownDate(d);
    const xb::Date first = xb::Date::fromYmd(shown.year(), shown.month(), 1);
    // dow(): 1 Sunday .. 7 Saturday; the week starts on Monday.
    const int back = (first.dow() + 5) % 7;
    std::array<xb::Date, 42> days;
    for (int i = 0; i < 42; ++i) days[static_cast<std::size_t>(i)] = first + (i - back);
    return days;
}

std::optional<xb::Date> calendarKey(const xb::Date& d, int code) {
    const xb::Date shown = shownDate(d);
    switch (code) {
        case key::Left: return shown - 1;
        case key::Right: return shown + 1;
        case key::Up: return shown - 7;
        case key::Down: return shown + 7;
        case key::PgUp: return addMonths(shown, -1);
        case key::PgDn: return addMonths(shown, 1);
        case key::withCtrl(key::PgUp): return addMonths(shown, -12);
        case key::withCtrl(key::PgDn): return addMonths(shown, 12);
        case key::Home: return xb::Date::today();
        default: return std::nullopt;
    }
}

}  // namespace ui
