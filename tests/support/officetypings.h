#pragma once
// How an office types numbers and dates into the program's dialogs, for the tests of
// both front ends: the pictures the dialogs give their entry fields, found in the
// sources, the typings of a German office with the value each one means, the hands that
// type them (over the value shown, from Home, after a click at the start) and the typed
// forms of every day of a year.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/sourcepaths.h"
#include "ui/entry.h"
#include "xb/date.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace testsupport {

// The pictures of the program's entry fields as its dialogs give them: the literal after
// each bound value in src/ ("ui::anchor(v.lpreis, \"LPREIS\", 2), \"999999.99\""), with the
// decimals the value is bound with where they are given.
struct FieldPicture {
    std::string picture;
    std::optional<int> decimals;
    bool operator<(const FieldPicture& o) const { return std::tie(picture, decimals) < std::tie(o.picture, o.decimals); }
};

inline std::set<FieldPicture> dialogPictures() {
    std::set<FieldPicture> found;
    namespace fs = std::filesystem;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(VEQ_SOURCE_DIR) / "src")) {
        if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
        std::ifstream in(e.path());
        const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t at = s.find("ui::anchor("); at != std::string::npos; at = s.find("ui::anchor(", at + 1)) {
            // The anchor's arguments, split at the commas outside parentheses.
            std::size_t i = at + std::string("ui::anchor(").size();
            std::vector<std::string> args(1);
            for (int depth = 0; i < s.size(); ++i) {
                const char c = s[i];
                if (c == '(') ++depth;
                if (c == ')' && depth-- == 0) break;
                if (c == ',' && depth == 0) args.emplace_back();
                else args.back() += c;
            }
            std::size_t j = s.find_first_not_of(" \n", i + 1);
            if (j == std::string::npos || s[j] != ',') continue;
            j = s.find_first_not_of(" \n", j + 1);
            if (j == std::string::npos || s[j] != '"') continue;
            const std::size_t end = s.find('"', j + 1);
            FieldPicture f{s.substr(j + 1, end - j - 1), {}};
            if (args.size() == 3) {
                const std::string d = xb::alltrim(args[2]);
                if (!d.empty() && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    f.decimals = std::stoi(d);
            }
            found.insert(f);
        }
    }
    return found;
}

// A template of digit places, with or without a point and thousands commas.
inline bool numberTemplate(const std::string& picture) {
    const std::string mask = xb::Picture::parse(picture).mask;
    return !mask.empty() && mask.find_first_not_of("9#.,*$") == std::string::npos &&
           mask.find_first_of("9#") != std::string::npos;
}

// The numeric pictures of the dialogs, and numbers without a template.
inline std::set<FieldPicture> numberPictures() {
    std::set<FieldPicture> numeric;
    for (const FieldPicture& f : dialogPictures())
        if (numberTemplate(f.picture)) numeric.insert(f);
    numeric.insert({"", 2});
    numeric.insert({"", 0});
    return numeric;
}
// The decimals a field of the picture is bound with.
inline int decimalsOf(const FieldPicture& f) {
    return f.decimals.value_or(xb::templatePlaces(xb::Picture::parse(f.picture).mask).decimals);
}

// The date pictures of the dialogs, a date without one, the short year and the century.
inline std::set<std::string> datePictures() {
    std::set<std::string> pictures = {"", "@E", "99.99.9999"};
    for (const FieldPicture& f : dialogPictures()) {
        const xb::Picture p = xb::Picture::parse(f.picture);
        if (p.dateFormat || p.mask == "99.99.99" || p.mask == "99.99.9999") pictures.insert(f.picture);
    }
    return pictures;
}

// A number as an office types it and the number it means: its places before and after
// the comma and its sign say whether a field holds it; where it does not, the field
// refuses it with a message.
struct NumberTyping {
    std::string typed;
    double meant;
    int integers;  // digits before the comma
    int decimals;  // places after it the number needs
    bool fits(const ui::entry::NumberPlaces& p) const {
        if (meant < 0 && !p.signed_) return false;
        return integers + (meant < 0 ? 1 : 0) <= p.integers && decimals <= p.decimals;
    }
};
inline const std::vector<NumberTyping>& officeNumbers() {
    static const std::vector<NumberTyping> typings = {
        {"1.500", 1500, 4, 0},    {"1.500,00", 1500, 4, 0}, {"12,50", 12.5, 2, 1}, {"12.5", 12.5, 2, 1},
        {"12.50", 12.5, 2, 1},    {"1.234", 1234, 4, 0},    {"5.000", 5000, 4, 0}, {"187.000", 187000, 6, 0},
        {"15.000", 15000, 5, 0},  {"-7", -7, 1, 0},         {"-12,5", -12.5, 2, 1}, {"7", 7, 1, 0},
        {"1.234,56", 1234.56, 4, 2}, {"0,5", 0.5, 0, 1},
    };
    return typings;
}

// Where the hand starts typing in a field that shows a value.
enum class Hand {
    Over,          // the field entered (Tab or a click), then typed
    FromHome,      // the field entered, the cursor moved into the value, Home, then typed
    ClickAtStart,  // the field entered, the cursor moved into the value, a click at its start
};
inline const char* nameOf(Hand h) {
    return h == Hand::Over ? "over the value" : h == Hand::FromHome ? "from Home" : "after a click at the start";
}
inline constexpr Hand kHands[] = {Hand::Over, Hand::FromHome, Hand::ClickAtStart};

// A date as an office types it and the day it means; none: no day, refused.
struct DateTyping {
    std::string typed;
    std::optional<xb::Date> meant;
};
inline std::vector<DateTyping> officeDates() {
    return {
        {"31.12.2026", xb::Date::fromYmd(2026, 12, 31)}, {"1.1.27", xb::Date::fromYmd(2027, 1, 1)},
        {"15.1.2027", xb::Date::fromYmd(2027, 1, 15)},   {"01.03.2027", xb::Date::fromYmd(2027, 3, 1)},
        {"1.10.27", xb::Date::fromYmd(2027, 10, 1)},     {"15.1.27", xb::Date::fromYmd(2027, 1, 15)},
        {"311226", xb::Date::fromYmd(2026, 12, 31)},     {"31122026", xb::Date::fromYmd(2026, 12, 31)},
        {"31.02.2027", {}},                              {"1.13.27", {}},
        {"1.1.202", {}},                                 {"1.1.20277", {}},
        {"32.1.27", {}},
    };
}

// Every day of `year` in the forms an office types it: with and without the leading
// zeros, with the short and the four-digit year, with the points and (with both zeros)
// without them.
inline std::vector<DateTyping> typedFormsOfDays(int year) {
    std::vector<DateTyping> out;
    const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    for (xb::Date d = xb::Date::fromYmd(year, 1, 1); d.year() == year; d = d + 1) {
        std::set<std::string> forms;
        for (const std::string& y : {two(year % 100), std::to_string(year)}) {
            forms.insert(std::to_string(d.day()) + "." + std::to_string(d.month()) + "." + y);
            forms.insert(two(d.day()) + "." + two(d.month()) + "." + y);
            forms.insert(two(d.day()) + two(d.month()) + y);
        }
        for (const std::string& f : forms) out.push_back({f, d});
    }
    return out;
}

}  // namespace testsupport
