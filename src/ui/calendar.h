#pragma once
// The calendar control: a month grid over a date. Its date is the item's bound date;
// the grid shows that date's month, and moving the date moves the month. The keys and
// the navigation (month and year back and on, today) are the dialog layer's, so that the
// calendar does the same on every front end.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "xb/date.h"

namespace ui {

// How the calendar looks and what its tooltips say; the front end lays it out from these.
struct CalendarLook {
    int months = 1;                           // months side by side
    double buttonSize = 30, buttonSpace = 10;  // a day's button and the room between two
    std::string yearFont = "12.Arial Bold";
    double yearHeight = 50;
    std::string monthFont = "12.Arial Bold";
    double monthHeight = 50;
    double headerSpace = 20;                  // the weekday header's height
    std::string dateFont = "10.Arial";
    std::string selectedDateFont = "18.Arial Bold";
    std::string buttonFont = "10.Arial";      // the navigation buttons
    std::string headerFont = "10.Arial";
    // Tooltip of a weekday header (its day number: 1 Sunday .. 7 Saturday) and of the
    // month shown (a date in it); empty rules give no tooltip.
    std::function<std::string(int day)> headerToolTip;
    std::function<std::string(const xb::Date& month)> monthToolTip;
    bool autoResize = true;
};

enum class CalendarStep { PreviousYear, PreviousMonth, Today, NextMonth, NextYear };

// The date `months` months on (back when negative), the day kept within the month's
// length (31 January and one month on is the last of February).
xb::Date addMonths(const xb::Date& d, int months);
// The date a navigation button leads to.
xb::Date calendarStep(const xb::Date& d, CalendarStep step);
// The six weeks the grid shows for the month of `d`: from the Monday on or before the
// month's first day, row by row.
std::array<xb::Date, 42> monthGrid(const xb::Date& d);
// The date a key leads to: the arrows a day and a week, PgUp and PgDn a month, with Ctrl
// a year, Home today; none for any other key.
std::optional<xb::Date> calendarKey(const xb::Date& d, int code);
// The date a calendar shows: its bound date, or today when that is empty.
xb::Date shownDate(const xb::Date& bound);

}  // namespace ui
