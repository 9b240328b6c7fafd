#pragma once
// Calendar dates as the old runtime knew them: a day number with an empty value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xb {

class Date {
public:
    Date() = default;                       // the empty date
    static Date fromYmd(int year, int month, int day);  // empty when not a valid date of the years 1 to 9999
    static Date fromDayNumber(std::int32_t days) { Date d; d.days_ = days; return d; }
    static Date today();

    bool empty() const { return days_ == 0; }
    // Days since a fixed origin (Julian day number); 0 is the empty date.
    std::int32_t dayNumber() const { return days_; }

    int year() const;   // 0 for the empty date
    int month() const;  // 0 for the empty date
    int day() const;    // 0 for the empty date
    int dow() const;    // 1 = Sunday … 7 = Saturday; 0 for the empty date

    Date operator+(int days) const { return empty() ? Date() : fromDayNumber(days_ + days); }
    Date operator-(int days) const { return empty() ? Date() : fromDayNumber(days_ - days); }
    int operator-(Date other) const { return days_ - other.days_; }
    auto operator<=>(const Date&) const = default;

private:
    std::int32_t days_ = 0;
};

bool isLeapYear(int year);

// "JJJJMMTT"; eight blanks for the empty date.
std::string dtos(Date d);
// Reads "JJJJMMTT"; the empty date for blanks or an invalid text.
Date stod(std::string_view s);
// The runtime's century setting, which dtoc() follows when not told; on after the start.
bool centurySetting();
void setCenturySetting(bool on);

// "TT.MM.JJJJ" with century, "TT.MM.JJ" without; for the empty date the points stand
// between blanks: "  .  .    " (or "  .  .  "), as the old runtime showed it.
std::string dtoc(Date d, bool century = centurySetting());
// Reads "TT.MM.JJJJ" or "TT.MM.JJ" (two-digit years in the 1950 epoch: 50..99 -> 19xx, 00..49 -> 20xx).
// Day, month and year are runs of digits with anything between them ("1.2.24" reads).
// Blanks or an invalid date give the empty date.
Date ctod(std::string_view s);
// A date as typed into a date field: the empty date for a text without a digit (the
// field emptied on purpose); nothing for a text whose digits name no day: a day that
// is not in its month ("31.02.27"), a part missing ("12.03.  "), a year of other than
// two or four digits, more after the year. Otherwise the day, read as ctod reads it.
std::optional<Date> readDate(std::string_view s);
// German names: "Sonntag" … "Samstag", "Januar" … "Dezember"; "" for the empty date.
std::string cdow(Date d);
std::string cmonth(Date d);

}  // namespace xb
