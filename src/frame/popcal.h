#pragma once
// The pop-up calendar "Kalender" with German weekday names and month names as tooltips.
#include "xb/value.h"

#include <string>

namespace ui {
class GetList;
}

namespace veq {

// Opens on the date given, or on today for anything else; answers true however it ends.
// The day the user chose with "Ok" goes to `chosen` when given.
bool PopCal(const xb::Value& dDate = {}, xb::Date* chosen = nullptr);
// The calendar's buttons: "Ok" and, out of sight, "Abbrechen".
void AddButtons(ui::GetList& GetList);
// "Sonntag" for 1 … "Samstag" for 7.
std::string DayOfWeek(int nDay);
// "Januar" … "Dezember".
std::string MonthName(int month);

}  // namespace veq
