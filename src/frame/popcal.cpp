#include "frame/popcal.h"

#include "data/readgui.h"
#include "ui/calendar.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/date.h"

namespace veq {

namespace {
// The calendar window, wide enough for a week of day buttons, tall enough for the grid
// and the button row above it.
constexpr double CalendarWidth = 300, CalendarHeight = 440;
constexpr int WindowWidth = 320, WindowHeight = 520;
}  // namespace

std::string DayOfWeek(int nDay) {
    static const char* names[] = {"Sonntag", "Montag", "Dienstag", "Mitttwoch", "Donnerstag", "Freitag", "Samstag"};
    return nDay >= 1 && nDay <= 7 ? names[nDay - 1] : std::string();
}

std::string MonthName(int month) {
    static const char* names[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return month >= 1 && month <= 12 ? names[month - 1] : std::string();
}

void AddButtons(ui::GetList& GetList) {
    GetList.button(460, 120, "Ok", ui::ends(6), 80, 40).inPixels().withFont("11.Arial");
    GetList.button(-10000, -9990, "Abbrechen", ui::ends(5), 80, 40).inPixels().withFont("11.Arial");
}

bool PopCal(const xb::Value& dDate, xb::Date* chosen) {
    xb::Date currentDate = dDate.isDate() && !dDate.date().empty() ? dDate.date() : xb::Date::today();
    ui::CalendarLook look{.months = 1,
                          .buttonSize = 30,
                          .buttonSpace = 10,
                          .yearFont = "12.Arial Bold",
                          .yearHeight = 50,
                          .monthFont = "12.Arial Bold",
                          .monthHeight = 50,
                          .headerSpace = 20,
                          .dateFont = "10.Arial",
                          .selectedDateFont = "18.Arial Bold",
                          .buttonFont = "10.Arial",
                          .headerFont = "10.Arial",
                          .headerToolTip = [](int day) { return DayOfWeek(day); },
                          .monthToolTip = [](const xb::Date& month) { return MonthName(month.month()); },
                          .autoResize = true};
    ui::GetList gl;
    // The window's own coordinates run from its lower left corner: the grid lies below
    // the "Ok" button.
    gl.calendar(10, 10, CalendarWidth, CalendarHeight, ui::anchor(currentDate, "currentDate"), std::move(look))
        .inPixels();
    AddButtons(gl);
    ui::ReadOptions options = dialogOptions();
    options.winx = WindowWidth;
    options.winy = WindowHeight;
    options.fit = false;
    const bool ok = ui::read(gl, "Kalender", options);
    if (ok && chosen) *chosen = currentDate;
    return true;
}

}  // namespace veq
