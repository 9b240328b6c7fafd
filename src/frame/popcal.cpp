#include "frame/popcal.h"

#include "data/readgui.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/date.h"

namespace veq {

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

bool PopCal(const xb::Value& dDate) {
    xb::Date current = dDate.isDate() && !dDate.date().empty() ? dDate.date() : xb::Date::today();
    ui::GetList gl;
    // The month with its year, the weekday headers (Monday first) and the chosen date.
    gl.text(0, 1, MonthName(current.month()) + " " + std::to_string(current.year()))
        .withFont("12.Arial Bold")
        .withTooltip(MonthName(current.month()));
    for (int i = 0; i < 7; ++i) {
        const int day = i == 6 ? 1 : i + 2;
        gl.text(2, 1 + 5 * i, DayOfWeek(day).substr(0, 2)).withFont("10.Arial").withTooltip(DayOfWeek(day));
    }
    gl.get(4, 1, ui::anchor(current, "currentDate")).withFont("18.Arial Bold");
    AddButtons(gl);
    ui::ReadOptions options = dialogOptions();
    options.fit = true;
    ui::read(gl, "Kalender", options);
    return true;
}

}  // namespace veq
