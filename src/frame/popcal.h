#pragma once
// The pop-up calendar "Kalender" with German weekday names and month names as tooltips.
#include "xb/value.h"

#include <string>

namespace ui {
class GetList;
}

namespace veq {

// Opens on the date given, or on today for anything else; answers true however it ends.
bool PopCal(const xb::Value& dDate = {});
// The calendar's buttons: "Ok" and, out of sight, "Abbrechen".
void AddButtons(ui::GetList& GetList);
// "Sonntag" for 1 … "Samstag" for 7.
std::string DayOfWeek(int nDay);
// "Januar" … "Dezember".
std::string MonthName(int month);

}  // namespace veq
