/*
 * Converts between calendar days and the day number a Date holds, and reads and writes dates as
 * text. fromYmd checks the year, month and day it is given and answers the empty date for an
 * impossible one; stod, ctod, readDate and today all rely on that. The other way, toYmd splits a
 * day number into its parts, once the caller has ruled out the empty date.
 */
#include "xb/date.h"

#include <atomic>
#include <ctime>

namespace xb {
namespace {

// The flag stands alone, so relaxed order is enough. dtoc goes by its argument, not by this.
std::atomic<bool> centuryOn{true};

constexpr const char* kDayNames[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                     "Donnerstag", "Freitag", "Samstag"};
constexpr const char* kMonthNames[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                       "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// The month must be 1 to 12, as it indexes the table unchecked; fromYmd tests it first.
int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

struct Ymd {
    int year = 0, month = 0, day = 0;
};

// Julian day number to the Gregorian calendar.
Ymd toYmd(std::int32_t jdn) {
    // Years are counted from 1 March here, so a leap day comes last in its year: b is the century,
    // d the year in it, e the day in that year, m the month with March as 0. Day 2451545 gives b =
    // 67, d = 99, e = 306 and m = 10, which is 1 January 2000.
    const long a = jdn + 32044L;
    const long b = (4 * a + 3) / 146097;
    const long c = a - 146097 * b / 4;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    Ymd r;
    r.day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    r.month = static_cast<int>(m + 3 - 12 * (m / 10));
    r.year = static_cast<int>(100 * b + d - 4800 + m / 10);
    return r;
}

void appendDigits(std::string& out, int value, int digits) {
    char buf[8];
    for (int i = digits - 1; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buf, static_cast<std::size_t>(digits));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

Date Date::fromYmd(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return Date();
    // The same years from March: January and February become months 10 and 11 of the year before.
    const long a = (14 - month) / 12;
    const long y = year + 4800L - a;
    const long m = month + 12L * a - 3;
    return fromDayNumber(static_cast<std::int32_t>(day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045));
}

Date Date::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int Date::year() const { return empty() ? 0 : toYmd(days_).year; }
int Date::month() const { return empty() ? 0 : toYmd(days_).month; }
int Date::day() const { return empty() ? 0 : toYmd(days_).day; }
// 1 is Sunday: for 1 January 2000, (2451545 + 1) % 7 is 6, which gives 7, "Samstag".
int Date::dow() const { return empty() ? 0 : static_cast<int>((days_ + 1L) % 7) + 1; }

std::string dtos(Date d) {
    if (d.empty()) return std::string(8, ' ');
    const Ymd r = toYmd(d.dayNumber());
    std::string out;
    appendDigits(out, r.year, 4);
    appendDigits(out, r.month, 2);
    appendDigits(out, r.day, 2);
    return out;
}

// The eight blanks dtos writes for an empty date read back as the empty date.
Date stod(std::string_view s) {
    if (s.size() != 8) return Date();
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (!isDigit(s[i])) return Date();
        v[i] = s[i] - '0';
    }
    return Date::fromYmd(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

std::string dtoc(Date d, bool century) {
    if (d.empty()) return century ? "  .  .    " : "  .  .  ";
    const Ymd r = toYmd(d.dayNumber());
    std::string out;
    appendDigits(out, r.day, 2);
    out.push_back('.');
    appendDigits(out, r.month, 2);
    out.push_back('.');
    appendDigits(out, century ? r.year : r.year % 100, century ? 4 : 2);
    return out;
}

namespace {

// Day, month and year of a date text: up to three runs of digits, separated by anything
// else; `runs` says how many were found and `end` where the third one ended.
struct DateDigits {
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int runs = 0;
    std::size_t end = 0;
};

DateDigits dateDigits(std::string_view s) {
    DateDigits r;
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        while (i < s.size() && !isDigit(s[i])) ++i;
        if (i == s.size()) break;
        while (i < s.size() && isDigit(s[i])) {
            // Digits past the fifth are counted but not added, so a long run cannot overflow the
            // int.
            if (r.digits[k] < 5) r.parts[k] = r.parts[k] * 10 + (s[i] - '0');
            ++r.digits[k];
            ++i;
        }
        r.runs = k + 1;
    }
    r.end = i;
    return r;
}

Date dateOf(const DateDigits& r) {
    int year = r.parts[2];
    // The number of digits decides, not the value: "49" is 2049 and "50" is 1950, but "0050" stays
    // the year 50.
    if (r.digits[2] <= 2) year += year < 50 ? 2000 : 1900;
    return Date::fromYmd(year, r.parts[1], r.parts[0]);
}

}  // namespace

Date ctod(std::string_view s) {
    const DateDigits r = dateDigits(s);
    return r.runs < 3 ? Date() : dateOf(r);
}

// Stricter than ctod, which ignores whatever follows the third number. A text without a digit is
// the empty date; an incomplete or impossible one, such as "31.02.2024", is nullopt, so the two
// can be told apart.
std::optional<Date> readDate(std::string_view s) {
    const DateDigits r = dateDigits(s);
    if (r.runs == 0) return Date();
    if (r.runs < 3 || r.digits[0] > 2 || r.digits[1] > 2 || (r.digits[2] != 2 && r.digits[2] != 4)) return std::nullopt;
    for (std::size_t i = r.end; i < s.size(); ++i)
        if (s[i] != ' ') return std::nullopt;
    const Date d = dateOf(r);
    if (d.empty()) return std::nullopt;
    return d;
}

// The test for empty has to come first: dow() is 0 then and would index before the table.
std::string cdow(Date d) { return d.empty() ? std::string() : kDayNames[d.dow() - 1]; }
std::string cmonth(Date d) { return d.empty() ? std::string() : kMonthNames[d.month() - 1]; }

bool centurySetting() { return centuryOn.load(std::memory_order_relaxed); }
void setCenturySetting(bool on) { centuryOn.store(on, std::memory_order_relaxed); }

}  // namespace xb
