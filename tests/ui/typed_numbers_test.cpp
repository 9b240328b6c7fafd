// What a typed number or date becomes: read as a German office types it, stored as the
// number meant or refused with a message while the field keeps the focus; and what the
// field shows after it is left reads back as the same number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/browse.h"
#include "ui/dialog.h"
#include "ui/entry.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "support/officetypings.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace {

using ui::entry::NumberPlaces;
using ui::entry::readNumber;

struct Reading {
    const char* typed;
    NumberPlaces places;
    std::optional<double> value;  // none: refused
    const char* why = "";         // a part of the refusal
};

TEST(TypedNumbers, CommaDecimalPointsGroupThousandsAndWhatCantBeMeantIsRefused) {
    const NumberPlaces amount{6, 2}, whole{5, 0}, factor{1, 4}, cents{0, 2}, rate{2, 1, false}, days{2, 0, false};
    const Reading cases[] = {
        {"12,50", amount, 12.5},
        {"1.234,56", amount, 1234.56},
        {"1234,56", amount, 1234.56},
        {"1234.56", amount, 1234.56},  // a point alone is the decimal mark
        {"  -12,5 ", amount, -12.5},
        {"+7", amount, 7},
        {"", amount, 0},
        {"   ", amount, 0},
        {",5", amount, 0.5},
        {".5", amount, 0.5},
        {"12,", amount, 12},
        {"1.234,", amount, 1234},
        {"1,500", amount, 1.5},  // a zero more says the same number
        {"007", amount, 7},
        {"999.999,99", amount, 999999.99},
        {"-99.999,99", amount, -99999.99},
        {"-0,5", amount, -0.5},
        {"-0", amount, 0},
        {"1.000.000,00", amount, {}, "Stellen vor dem Komma"},
        {"-999.999,99", amount, {}, "das Minus mitgezählt"},
        {"12,345", amount, {}, "Nachkommastellen"},
        // A point before three digits groups thousands, with or without the comma.
        {"1.500", amount, 1500},
        {"1.234", amount, 1234},
        {"-1.500", amount, -1500},
        {"187.000", amount, 187000},
        {"1.500,00", amount, 1500},
        {"12.5", amount, 12.5},  // before one or two digits it is the decimal mark
        {"12.50", amount, 12.5},
        {"1.234.567", amount, {}, "Stellen vor dem Komma"},
        {"1.234.567", NumberPlaces{7, 0}, 1234567},
        {"1.23.456", amount, {}, "Tausenderpunkte"},
        {"1.234.56", amount, {}, "Tausenderpunkte"},
        {"0.500", amount, {}, "nicht eindeutig"},
        {"1234.567", amount, {}, "nicht eindeutig"},
        {".500", amount, {}, "nicht eindeutig"},
        {"1.500", factor, {}, "Stellen vor dem Komma"},  // never 1,5
        {"12,50,1", amount, {}, "zwei Dezimalzeichen"},
        {"1,234.56", amount, {}, "zwei Dezimalzeichen"},
        {"12a5", amount, {}, "\"a\""},
        {"1e3", amount, {}, "\"e\""},
        {"12€", amount, {}, "\"€\""},
        {"12 50", amount, {}, "Leerzeichen"},
        {"--5", amount, {}, "zwei Vorzeichen"},
        {"5-", amount, {}, "Vorzeichen nicht vorn"},
        {"-", amount, {}, "keine Ziffer"},
        {",", amount, {}, "keine Ziffer"},
        {"12.34,5", amount, {}, "Tausenderpunkte"},
        {".234,5", amount, {}, "Tausenderpunkte"},
        {"1234.567,8", amount, {}, "Tausenderpunkte"},
        {"1..234,5", amount, {}, "Tausenderpunkte"},
        {"12345", whole, 12345},
        {"1.000,00", whole, 1000},
        {"2,5", whole, {}, "nur ganze Zahlen"},
        {"12.345", whole, 12345},
        {"15.000", whole, 15000},
        {"12.5", whole, {}, "nur ganze Zahlen"},
        {"123456", whole, {}, "höchstens 5"},
        {"1,2345", factor, 1.2345},
        {"1.2345", factor, 1.2345},
        {"12,3", factor, {}, "höchstens 1"},
        {"1,23456", factor, {}, "höchstens 4"},
        {"0,5", cents, 0.5},
        {",99", cents, 0.99},
        {"1,5", cents, {}, "Stellen vor dem Komma"},
        // Where a minus means nothing (a rate, a period) it is refused, not taken.
        {"7", rate, 7},
        {"19,0", rate, 19},
        {"-7", rate, {}, "Minus"},
        {"-0", rate, {}, "Minus"},
        {"-5", days, {}, "Minus"},
        {"+5", days, 5},
    };
    for (const Reading& c : cases) {
        const ui::entry::NumberReading r = readNumber(c.typed, c.places);
        if (c.value) {
            EXPECT_EQ(r.refusal, "") << c.typed;
            EXPECT_DOUBLE_EQ(r.value, *c.value) << c.typed;
        } else {
            EXPECT_NE(r.refusal.find(c.why), std::string::npos) << c.typed << ": " << r.refusal;
        }
    }
}

// One number field of `picture` bound to `value`, and a second field to move to.
struct NumberDialog {
    double value;
    double other = 0;
    ui::Dialog dialog;
    NumberDialog(double start, const std::string& picture, int decimals)
        : value(start), dialog(list(value, other, picture, decimals), "Zahl", {}) {
        dialog.open();
    }
    static ui::GetList list(double& v, double& o, const std::string& picture, int decimals) {
        ui::GetList gl;
        gl.get(1, 10, ui::anchor(v, "value", decimals), picture);
        gl.get(2, 10, ui::anchor(o, "other"));
        return gl;
    }
    // Types `text` over the entry and leaves it; answers whether the field let go.
    bool type(const std::string& text) {
        dialog.clearEntry();
        for (char c : text) dialog.key(static_cast<unsigned char>(c));
        return dialog.next();
    }
};

// A field that takes a number or a word to search by reads a number as every number
// field does, a word as none, and digits before letters as the digits.
TEST(TypedNumbers, ANumberTypedIntoASearchFieldIsTheNumberMeant) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"1.000", 1000}, {"1000", 1000}, {"    1", 1}, {"00012", 12}, {"1.234.567", 1234567}, {"12,00", 12},
        {"", 0},         {"MEIER", 0},   {"12AB", 12}, {"3M", 3},    {"99999", 99999},     {"10.002", 10002},
    };
    for (const auto& [typed, number] : cases)
        EXPECT_EQ(ui::entry::typedWholeNumber(typed), number) << '"' << typed << '"';
}

TEST(TypedNumbers, ARefusedTypingIsSaidAndTheFieldWaitsForANewOne) {
    ui::headless::Script user;
    auto& message = user.message(ui::kRefusedEntry);
    NumberDialog d(17.5, "999999.99", 2);
    EXPECT_FALSE(d.type("12a5"));
    ASSERT_EQ(message.lines().size(), 4u);
    EXPECT_EQ(message.lines()[1], "In \"12a5\" steht \"a\", das in keine Zahl gehört");
    EXPECT_EQ(d.dialog.focus()->buffer, "12a5     ") << "the field shows what was typed";
    EXPECT_EQ(d.value, 17.5) << "nothing stored";
    // The first key of the new typing replaces the refused one.
    for (char c : std::string("12,5")) d.dialog.key(c);
    EXPECT_TRUE(d.dialog.next());
    EXPECT_DOUBLE_EQ(d.value, 12.5);
    user.verify();
}

TEST(TypedNumbers, ConfirmingKeepsTheDialogOpenOverARefusedTyping) {
    ui::headless::Script user;
    user.message(ui::kRefusedEntry);
    NumberDialog d(0, "9999.99", 2);
    d.dialog.clearEntry();
    for (char c : std::string("1.234,567")) d.dialog.key(c);
    d.dialog.end(ui::Confirmed);
    EXPECT_FALSE(d.dialog.ended());
    EXPECT_EQ(d.value, 0);
    user.verify();
}

TEST(TypedNumbers, ATypingLongerThanTheFieldShowsIsReadWhole) {
    // "1.234,56" has eight characters, the template seven: the last is not dropped.
    NumberDialog d(0, "9999.99", 2);
    EXPECT_TRUE(d.type("1.234,56"));
    EXPECT_DOUBLE_EQ(d.value, 1234.56);
}

TEST(TypedNumbers, BackspaceTakesTheCharacterAwayInsideANumber) {
    NumberDialog d(0, "9999.99", 2);
    d.dialog.clearEntry();
    for (char c : std::string("12,75")) d.dialog.key(c);
    d.dialog.key(ui::key::Left);
    d.dialog.key(ui::key::Backspace);  // the 7
    EXPECT_TRUE(d.dialog.next());
    EXPECT_DOUBLE_EQ(d.value, 12.5);
}

// Every value a field holds, shown and read back, is the same number: the field shows a
// number as it is typed, so leaving it again without a change or after retyping what it
// shows stores nothing else.
TEST(TypedNumbers, WhatTheFieldShowsReadsBackAsItsValue) {
    struct Field {
        std::string picture;
        int decimals;
    };
    const Field fields[] = {{"", 0},          {"", 2},          {"", 3},        {"9", 0},          {"99", 0},
                            {"999", 0},       {"99999", 0},     {"999999", 0},  {"9.9", 1},        {"99.9", 1},
                            {"9.99", 2},      {"999.99", 2},    {"9999.99", 2}, {"999999.99", 2},  {"9999999.99", 2},
                            {"9.999", 3},     {"9.9999", 4},    {"999.99999", 5}, {"@E 9999.9", 1}, {"@E 9,999,999.99", 2},
                            {"9,999", 0},     {"999,999.99", 2}, {".99", 2},    {"@Z 999.99", 2}};
    for (const Field& f : fields) {
        const NumberPlaces p = [&] {
            ui::GetList gl;
            double v = 0;
            gl.get(1, 1, ui::anchor(v, "v", f.decimals), f.picture);
            return ui::entry::numberPlaces(gl[0]);
        }();
        const double step = std::pow(10.0, -p.decimals);
        const double top = std::pow(10.0, p.integers) - step;
        for (const double v : {0.0, step, 1.0, top, -step, -(std::pow(10.0, p.integers - 1) - step), top / 7}) {
            const double meant = xb::round(v, p.decimals);
            // The places the value takes: its integer digits and the minus.
            const double whole = std::floor(std::fabs(meant));
            const int taken = (whole > 0 ? static_cast<int>(std::log10(whole)) + 1 : 0) + (meant < 0 ? 1 : 0);
            if (taken > p.integers) continue;
            NumberDialog d(meant, f.picture, f.decimals);
            const std::string shown = d.dialog.focus()->buffer;
            ASSERT_TRUE(d.type(shown)) << f.picture << " shows " << shown;
            EXPECT_DOUBLE_EQ(d.value, meant) << f.picture << " shows \"" << shown << "\"";
            EXPECT_EQ(d.dialog.items()[0].buffer, shown) << f.picture;
        }
    }
}

TEST(TypedNumbers, ANumberTypedIntoACellIsReadAsInAField) {
    ui::headless::Script user;
    user.message(ui::kRefusedEntry);
    struct Rows : ui::BrowseSource {
        long skip(long) override { return 0; }
        void goTop() override {}
        void goBottom() override {}
        long phyPos() const override { return 1; }
        long pos() override { return 1; }
        long lastPos() override { return 1; }
        bool atEnd() const override { return false; }
    };
    auto rows = std::make_shared<Rows>();
    xb::Value cell = xb::Value(xb::Number{2, 2, 9});
    ui::Column c;
    c.header = "Menge";
    c.value = [&cell] { return cell; };
    c.put = [&cell](const xb::Value& v) { cell = v; };
    rows->columns.push_back(c);
    ui::GetList gl;
    gl.browse(1, 1, 20, 5, rows);
    ui::Dialog d(std::move(gl), "Zeilen", {});
    d.open();
    EXPECT_TRUE(d.editCell(d.items()[0], 1, xb::Value(std::string("2,5"))));
    EXPECT_DOUBLE_EQ(cell.number(), 2.5);
    EXPECT_FALSE(d.editCell(d.items()[0], 1, xb::Value(std::string("2a5"))));
    EXPECT_DOUBLE_EQ(cell.number(), 2.5);
    user.verify();
}

using testsupport::FieldPicture;

// The typings of a number whose digits are `whole` and `fraction`: with the comma, with
// the points between thousands, with a point alone, with a sign and blanks around.
std::vector<std::string> typingsOf(const std::string& whole, const std::string& fraction, bool negative) {
    const std::string sign = negative ? "-" : "";
    std::string grouped = whole;
    for (int at = static_cast<int>(grouped.size()) - 3; at > 0; at -= 3) grouped.insert(static_cast<std::size_t>(at), ".");
    std::vector<std::string> out = {sign + whole + (fraction.empty() ? "" : "," + fraction),
                                    " " + sign + grouped + "," + fraction + " "};
    // A point alone before one or two decimals is the decimal mark; before three it
    // groups thousands.
    if (!fraction.empty() && fraction.size() != 3) out.push_back(sign + whole + "." + fraction);
    if (fraction.empty() && whole.size() > 3) out.push_back(sign + grouped);
    if (!negative) out.push_back("+" + whole + (fraction.empty() ? "" : "," + fraction));
    return out;
}

// Every numeric picture of the program's dialogs, typed every way a number is typed:
// each typing stores the number meant, or is refused with a message while the field
// keeps its value and the focus.
TEST(TypedNumbers, EveryPictureOfTheDialogsTakesTheNumberMeantOrSaysWhy) {
    const std::set<FieldPicture> numeric = testsupport::numberPictures();
    ASSERT_GT(numeric.size(), 20u) << "the dialogs' pictures were not found";
    EXPECT_TRUE(numeric.count({"@U 999999.99", 2})) << "the article's price";
    EXPECT_TRUE(numeric.count({"@U 99.9", 1})) << "the invoice's VAT rate";
    const double kept = 0.25;  // the value before each typing; no typing below means it
    ui::headless::Script user;
    for (const FieldPicture& f : numeric) {
        const int decimals = testsupport::decimalsOf(f);
        NumberDialog d(kept, f.picture, decimals);
        const NumberPlaces p = ui::entry::numberPlaces(d.dialog.items()[0]);
        const std::string what = "\"" + f.picture + "\" (" + std::to_string(decimals) + " decimals)";
        ASSERT_GE(p.integers + p.decimals, 1) << what;
        // The digits meant: none, one, all places; every decimal place or one.
        const std::string digits = "98765432109876543210";
        std::vector<std::pair<std::string, std::string>> meant;
        for (const int w : {0, 1, std::min(4, p.integers), p.integers})
            for (const int fr : {0, 1, p.decimals})
                if (w + fr > 0 && fr <= p.decimals && w <= p.integers)
                    meant.emplace_back(digits.substr(0, static_cast<std::size_t>(w)),
                                       digits.substr(10 - static_cast<std::size_t>(fr), static_cast<std::size_t>(fr)));
        for (const auto& [whole, fraction] : meant) {
            for (const bool negative : {false, true}) {
                if (negative && static_cast<int>(whole.size()) + 1 > p.integers) continue;
                const double value = (negative ? -1 : 1) * std::stod((whole.empty() ? "0" : whole) + "." + fraction + "0");
                for (const std::string& typed : typingsOf(whole, fraction, negative)) {
                    d.value = kept;
                    d.dialog.refresh();
                    if (negative && !p.signed_) {
                        // A minus where the field's sign means nothing.
                        user.message(ui::kRefusedEntry);
                        EXPECT_FALSE(d.type(typed)) << what << " took \"" << typed << "\"";
                        EXPECT_EQ(d.value, kept) << what << " typed \"" << typed << "\"";
                        ASSERT_TRUE(user.done()) << what << " typed \"" << typed << "\": no message";
                        d.dialog.clearEntry();
                        EXPECT_TRUE(d.dialog.next()) << what;
                        d.dialog.previous();
                        continue;
                    }
                    ASSERT_TRUE(d.type(typed)) << what << " refused \"" << typed << "\"";
                    EXPECT_NEAR(d.value, value, 1e-9) << what << " typed \"" << typed << "\"";
                    // What the field shows once left reads as the same number.
                    const ui::entry::NumberReading shown = readNumber(d.dialog.items()[0].buffer, p);
                    EXPECT_EQ(shown.refusal, "") << what << " shows \"" << d.dialog.items()[0].buffer << "\"";
                    EXPECT_NEAR(shown.value, value, 1e-9) << what << " shows \"" << d.dialog.items()[0].buffer << "\"";
                    d.dialog.previous();
                }
            }
        }
        // What can't be the number meant in this field.
        const std::string all = digits.substr(0, static_cast<std::size_t>(p.integers));
        std::vector<std::string> refused = {all + "1",  "1a2",    "12 3",  "1,2,3", "1,2.3",
                                            "1.2.3", "--1", "1-",  "a",     "1" + std::string(",") +
                                                                                digits.substr(0, static_cast<std::size_t>(p.decimals)) + "1"};
        for (const std::string& typed : refused) {
            user.message(ui::kRefusedEntry);
            d.value = kept;
            d.dialog.refresh();
            EXPECT_FALSE(d.type(typed)) << what << " took \"" << typed << "\"";
            EXPECT_EQ(d.value, kept) << what << " typed \"" << typed << "\"";
            EXPECT_EQ(d.dialog.focus(), &d.dialog.items()[0]) << what;
            ASSERT_TRUE(user.done()) << what << " typed \"" << typed << "\": no message";
            d.dialog.clearEntry();  // emptied: 0, and the field let go
            EXPECT_TRUE(d.dialog.next()) << what;
            d.dialog.previous();
        }
    }
}

// Where the hand of `h` starts typing in the field that has the focus, just entered.
void startTyping(ui::Dialog& d, testsupport::Hand h) {
    if (h == testsupport::Hand::Over) return;
    d.key(ui::key::Right);
    d.key(ui::key::Right);
    if (h == testsupport::Hand::FromHome) d.key(ui::key::Home);
    else ui::entry::click(*d.focus(), 0);
}

// The value a field of the places shows before each typing: digits in every place it
// has up to the tens, so that what is typed from the start lies over digits.
double shownBefore(const NumberPlaces& p) {
    return xb::round(p.integers >= 2 ? 25.25 : p.integers == 1 ? 2.25 : 0.25, p.decimals);
}

// Every numeric picture of the dialogs × the typings of an office × where the hand
// starts: the number meant is stored, or the typing is refused with a message and the
// value shown stays; never a mix of the old digits and the new ones.
TEST(TypedNumbers, EveryPictureTakesTheOfficesTypingsFromEveryStart) {
    ui::headless::Script user;
    for (const FieldPicture& f : testsupport::numberPictures()) {
        const int decimals = testsupport::decimalsOf(f);
        NumberDialog d(0, f.picture, decimals);
        const NumberPlaces p = ui::entry::numberPlaces(d.dialog.items()[0]);
        const double kept = shownBefore(p);
        for (const testsupport::Hand hand : testsupport::kHands) {
            for (const testsupport::NumberTyping& t : testsupport::officeNumbers()) {
                const std::string what = "\"" + f.picture + "\" (" + std::to_string(decimals) + " decimals) typed \"" +
                                         t.typed + "\" " + testsupport::nameOf(hand);
                d.value = kept;
                d.dialog.refresh();
                startTyping(d.dialog, hand);
                for (char c : t.typed) d.dialog.key(static_cast<unsigned char>(c));
                if (t.fits(p)) {
                    ASSERT_TRUE(d.dialog.next()) << what << " was refused";
                    EXPECT_NEAR(d.value, t.meant, 1e-9) << what;
                } else {
                    user.message(ui::kRefusedEntry);
                    EXPECT_FALSE(d.dialog.next()) << what << " was taken as " << d.value;
                    EXPECT_EQ(d.value, kept) << what;
                    ASSERT_TRUE(user.done()) << what << ": no message";
                    d.dialog.clearEntry();
                    EXPECT_TRUE(d.dialog.next()) << what;
                }
                d.dialog.previous();
            }
        }
    }
    user.verify();
}

// Moved into the value by the arrow keys, the hand edits there: the rest stays.
TEST(TypedNumbers, EditingInsideAValueKeepsTheRest) {
    NumberDialog d(12.5, "999999.99", 2);
    ASSERT_EQ(d.dialog.focus()->buffer, "    12,50");
    d.dialog.key(ui::key::End);
    d.dialog.key(ui::key::Left);
    d.dialog.key(ui::key::Left);
    d.dialog.key('7');
    EXPECT_TRUE(d.dialog.next());
    EXPECT_DOUBLE_EQ(d.value, 12.7);
}

// A text field that shows a proposal ("@K") takes what is typed in its place from the
// first key, as a number does; a text field of no proposal is typed over where the
// cursor stands.
TEST(TypedTexts, AProposalIsReplacedByTheFirstKey) {
    for (const auto& [picture, typedOne] : std::vector<std::pair<std::string, std::string>>{
             {"@K !!!!!", "1    "}, {"!!!!!", "16   "}}) {
        std::string number = "16   ";
        double other = 0;
        ui::GetList gl;
        gl.get(1, 10, ui::anchor(number, "number"), picture);
        gl.get(2, 10, ui::anchor(other, "other"));
        ui::Dialog d(std::move(gl), "Nummer", {});
        d.open();
        d.key('1');
        EXPECT_TRUE(d.next());
        EXPECT_EQ(number, typedOne) << picture;
        // From Home before any key the proposal is still replaced.
        d.previous();
        number = "16   ";
        d.refresh();
        d.key(ui::key::Right);
        d.key(ui::key::Home);
        d.key('1');
        EXPECT_TRUE(d.next());
        EXPECT_EQ(number, typedOne) << picture << " from Home";
    }
}

struct DateCase {
    const char* typed;
    std::optional<xb::Date> day;  // none: refused
};

TEST(TypedDates, ADateIsADayOrEmptiedOnPurpose) {
    const DateCase cases[] = {
        {"29.02.24", xb::Date::fromYmd(2024, 2, 29)},
        {"24.12.2025", xb::Date::fromYmd(2025, 12, 24)},
        {"  .  .  ", xb::Date()},
        {"        ", xb::Date()},
        {"1.2.24", xb::Date::fromYmd(2024, 2, 1)},
        {"31.02.27", {}},
        {"29.02.27", {}},
        {"31.04.26", {}},
        {"00.01.27", {}},
        {"32.01.27", {}},
        {"15.13.27", {}},
        {"15.00.27", {}},
        {"12.03.  ", {}},
        {"12.  .27", {}},
        {"  .  .27", {}},
        {"12.03.202 ", {}},
        {"12.03.2", {}},
        {"12.03.27 1", {}},
    };
    for (const DateCase& c : cases) {
        const std::optional<xb::Date> d = xb::readDate(c.typed);
        EXPECT_EQ(d.has_value(), c.day.has_value()) << c.typed;
        if (d && c.day) {
            EXPECT_EQ(*d, *c.day) << c.typed;
        }
    }
    // ctod keeps the runtime's reading: a text that names no day is the empty date.
    EXPECT_TRUE(xb::ctod("31.02.27").empty());
    EXPECT_EQ(xb::ctod("1.2.24"), xb::Date::fromYmd(2024, 2, 1));
}

// Every date picture of the program's dialogs, and a date field without one, × the days
// that are no day: refused with a message, the day before kept; a day is taken, and a
// field emptied on purpose is the empty date.
TEST(TypedDates, EveryDateFieldOfTheDialogsIsNotLeftUntilItHoldsADay) {
    const std::set<std::string> pictures = testsupport::datePictures();
    ASSERT_TRUE(pictures.count("@D")) << "the dialogs' date pictures were not found";
    // Day, month and two-digit year as typed; the year missing; the month missing.
    const char* const noDays[] = {"310227", "290227", "310426", "310626", "310926", "311126",
                                  "000127", "320127", "151327", "150027", "1203", "12"};
    const xb::Date before = xb::Date::fromYmd(2026, 5, 4);
    for (const bool centurySetting : {false, true}) {
        xb::setCenturySetting(centurySetting);
        for (const std::string& picture : pictures) {
            ui::headless::Script user;
            xb::Date date = before;
            double other = 0;
            ui::GetList gl;
            gl.get(1, 10, ui::anchor(date, "date"), picture);
            gl.get(2, 10, ui::anchor(other, "other"));
            ui::Dialog d(std::move(gl), "Datum", {});
            d.open();
            // A four-digit year where the field shows one.
            const bool century = xb::alltrim(d.focus()->buffer).size() == 10;
            const auto typeDay = [&d, century](const std::string& ddmmyy) {
                d.clearEntry();
                const std::string digits = century && ddmmyy.size() == 6 ? ddmmyy.substr(0, 4) + "20" + ddmmyy.substr(4) : ddmmyy;
                for (char c : digits) d.key(c);
            };
            const std::string what = "\"" + picture + "\"" + (centurySetting ? " with the century" : "");
            for (const char* noDay : noDays) {
                auto& message = user.message(ui::kRefusedEntry);
                typeDay(noDay);
                EXPECT_FALSE(d.next()) << what << " took " << noDay;
                EXPECT_EQ(date, before) << what << " typed " << noDay << ": the day stays";
                ASSERT_TRUE(user.done()) << what << " typed " << noDay << ": no message";
                EXPECT_NE(message.lines().at(1).find("gibt es nicht"), std::string::npos) << message.lines().at(1);
            }
            typeDay("280227");
            EXPECT_TRUE(d.next()) << what;
            EXPECT_EQ(date, xb::Date::fromYmd(2027, 2, 28)) << what;
            d.previous();
            d.clearEntry();  // emptied on purpose
            EXPECT_TRUE(d.next()) << what;
            EXPECT_TRUE(date.empty()) << what;
            user.verify();
        }
    }
    xb::setCenturySetting(true);
}

// The message names the day as it was typed.
TEST(TypedDates, TheMessageNamesTheDayAsTyped) {
    xb::setCenturySetting(false);
    ui::headless::Script user;
    auto& message = user.message(ui::kRefusedEntry);
    xb::Date date;
    double other = 0;
    ui::GetList gl;
    gl.get(1, 10, ui::anchor(date, "date"));
    gl.get(2, 10, ui::anchor(other, "other"));
    ui::Dialog d(std::move(gl), "Datum", {});
    d.open();
    for (char c : std::string("310227")) d.key(c);
    EXPECT_FALSE(d.next());
    ASSERT_EQ(message.lines().size(), 3u);
    EXPECT_EQ(message.lines()[1], "Das Datum \"31.02.27\" gibt es nicht");
    user.verify();
    xb::setCenturySetting(true);
}

// Every date picture of the dialogs, with and without the century shown, × the dates an
// office types and the typed forms of every day of 2027 × where the hand starts over the
// day the field shows: each typing is its day, or is refused with a message that names
// it as typed while the day shown stays.
TEST(TypedDates, EveryDatePictureTakesTheOfficesTypingsOverTheDayShown) {
    const xb::Date before = xb::Date::fromYmd(2026, 5, 4);
    std::vector<std::pair<testsupport::Hand, testsupport::DateTyping>> typings;
    for (const testsupport::Hand hand : testsupport::kHands)
        for (const testsupport::DateTyping& t : testsupport::officeDates()) typings.emplace_back(hand, t);
    const std::vector<testsupport::DateTyping> days = testsupport::typedFormsOfDays(2027);
    EXPECT_GT(days.size(), 365u * 4);
    for (const testsupport::DateTyping& t : days) typings.emplace_back(testsupport::Hand::Over, t);
    for (const bool centurySetting : {false, true}) {
        xb::setCenturySetting(centurySetting);
        for (const std::string& picture : testsupport::datePictures()) {
            ui::headless::Script user;
            xb::Date date = before;
            double other = 0;
            ui::GetList gl;
            gl.get(1, 10, ui::anchor(date, "date"), picture);
            gl.get(2, 10, ui::anchor(other, "other"));
            ui::Dialog d(std::move(gl), "Datum", {});
            d.open();
            for (const auto& [hand, t] : typings) {
                const std::string what = "\"" + picture + "\"" + (centurySetting ? " with the century" : "") +
                                         " typed \"" + t.typed + "\" " + testsupport::nameOf(hand);
                date = before;
                d.refresh();
                startTyping(d, hand);
                for (char c : t.typed) d.key(c);
                if (t.meant) {
                    ASSERT_TRUE(d.next()) << what << " was refused";
                    EXPECT_EQ(xb::dtos(date), xb::dtos(*t.meant)) << what;
                } else {
                    auto& message = user.message(ui::kRefusedEntry);
                    EXPECT_FALSE(d.next()) << what << " was taken as " << xb::dtos(date);
                    EXPECT_EQ(date, before) << what;
                    ASSERT_TRUE(user.done()) << what << ": no message";
                    EXPECT_EQ(message.lines().at(1), "Das Datum \"" + t.typed + "\" gibt es nicht") << what;
                    d.clearEntry();
                    EXPECT_TRUE(d.next()) << what;
                }
                d.previous();
            }
            // Emptied on purpose, the field is the empty date.
            d.clearEntry();
            EXPECT_TRUE(d.next()) << picture;
            EXPECT_TRUE(date.empty()) << picture;
            user.verify();
        }
    }
    xb::setCenturySetting(true);
}

}  // namespace
