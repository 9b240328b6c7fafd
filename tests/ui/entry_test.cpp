// Entry fields under their pictures: what a key does where, and the value that the
// field gives back when it is left.
#include <gtest/gtest.h>

#include "ui/dialog.h"
#include "ui/entry.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/date.h"
#include "xb/number.h"

namespace {

using ui::Dialog;
using ui::GetList;

// Runs keys through a dialog of one text field (and a second field to move to).
std::string typedText(std::string start, const std::string& picture, const std::u32string& keys) {
    // The length of the start text is the width of the field, so a case must supply blanks for the
    // characters it wants to type.
    std::string var = std::move(start);
    std::string other = " ";
    GetList gl;
    gl.get(1, 10, ui::anchor(var, "var"), picture);
    // The second field gives next() somewhere to go.
    gl.get(2, 10, ui::anchor(other, "other"));
    Dialog d(std::move(gl), "T", {});
    d.open();
    // One char32_t is one key, so an umlaut arrives as a single code and not as the bytes of its
    // encoding.
    for (char32_t c : keys) d.key(static_cast<int>(c));
    // Leaving the field is what writes its buffer to the variable, and so what makes the result
    // visible here.
    d.next();
    return var;
}

struct TextCase {
    const char* name;
    const char* start;
    const char* picture;
    std::u32string keys;
    const char* expected;
};

class TextPicture : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextPicture, TypesUnderThePicture) {
    const auto& c = GetParam();
    EXPECT_EQ(typedText(c.start, c.picture, c.keys), c.expected);
}

// A character the picture refuses leaves the cursor where it is: under 999, 1a2b3 becomes 123.
// Under 99-999 the cursor jumps over the hyphen, so 12345 is stored as 12-345, whereas @R shows
// the hyphen but stores the five digits alone.
INSTANTIATE_TEST_SUITE_P(
    Pictures, TextPicture,
    ::testing::Values(
        TextCase{"plain_overwrites_from_the_start", "ABCDEF", "", U"xy", "xyCDEF"},
        TextCase{"bang_template_upper_cases", "    ", "!!!!", U"aä1z", "AÄ1Z"},
        TextCase{"at_bang_upper_cases_every_character", "    ", "@!", U"ab", "AB  "},
        TextCase{"single_bang", " ", "!", U"j", "J"},
        TextCase{"nine_takes_digits_only", "   ", "999", U"1a2b3", "123"},
        TextCase{"literals_are_skipped", "      ", "99-999", U"12345", "12-345"},
        TextCase{"a_takes_letters_only", "   ", "AAA", U"a1bc", "abc"},
        TextCase{"at_k_clears_on_the_first_key", "ABCDEF", "@K", U"x", "x     "},
        TextCase{"at_k_only_the_first_key_clears", "ABCDEF", "@K", U"xy", "xy    "},
        TextCase{"full_field_refuses_more", "AB", "", U"wxyz", "wx"},
        TextCase{"at_r_shows_literals_but_stores_without", "     ", "@R 99-999", U"12345", "12345"}),
    [](const auto& info) { return std::string(info.param.name); });

// A click puts the cursor where it fell, but never into the padding behind the text.
struct ClickCase {
    const char* name;
    const char* buffer;
    // Positions count characters from 0, not bytes, so an umlaut before the click does not shift
    // them.
    int at;
    int expected;
};

class EntryClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(EntryClick, StopsAtTheEndOfTheText) {
    // The function needs no dialog: the kind and the buffer of an item are enough for it.
    ui::Item it;
    it.kind = ui::ItemKind::Get;
    it.buffer = GetParam().buffer;
    EXPECT_EQ(ui::entry::clicked(it, GetParam().at), GetParam().expected);
}

// The result is the smaller of the clicked place and the length without trailing blanks. Bad
// Oldesloe has 12 characters with its inner blank, so a click at 13 gives 12, and a blank field
// gives 0.
INSTANTIATE_TEST_SUITE_P(
    Clicks, EntryClick,
    ::testing::Values(ClickCase{"blank_field_starts_at_the_front", "          ", 7, 0},
                      ClickCase{"behind_the_text_goes_to_its_end", "Kiel      ", 9, 4},
                      ClickCase{"inside_the_text_stays", "Kiel      ", 2, 2},
                      ClickCase{"on_the_end_stays", "Kiel      ", 4, 4},
                      ClickCase{"inner_blanks_count_as_text", "Bad Oldesloe  ", 13, 12},
                      ClickCase{"umlauts_count_as_one_character", "Lübeck    ", 8, 6},
                      ClickCase{"full_field_takes_the_end", "ABCD", 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Backspace at the end takes the D, Delete at the start takes the A and the rest moves up to BC.
// The x then overwrites the B, and blanks fill the field to its four characters again.
TEST(EntryKeys, BackspaceAndCursorKeysEdit) {
    std::string var = "ABCD";
    GetList gl;
    gl.get(1, 10, ui::anchor(var, "var"));
    Dialog d(std::move(gl), "T", {});
    d.open();
    d.key(ui::key::End);
    d.key(ui::key::Backspace);
    d.key(ui::key::Home);
    d.key(ui::key::Delete);
    d.key('x');
    d.end(ui::Confirmed);
    EXPECT_EQ(var, "xC  ");
}

// A numeric field accepts a letter while typing and refuses the value as a whole on leaving,
// unlike a text field under 999, which drops the letter. So 4a2 is not read as 42 and count stays
// 3.
TEST(EntryNumbers, FirstKeyReplacesTheNumberAndALetterKeepsTheField) {
    ui::headless::Script user;
    double amount = 17.5;
    int count = 3;
    GetList gl;
    gl.get(1, 10, ui::anchor(amount, "amount", 2));
    gl.get(2, 10, ui::anchor(count, "count"), "999");
    Dialog d(std::move(gl), "T", {});
    // One message is expected for each refused value: 12x,25 at next() and 4a2 at end(). They have
    // to be announced before the dialog reaches them.
    user.message(ui::kRefusedEntry);
    user.message(ui::kRefusedEntry);
    d.open();
    EXPECT_EQ(d.focus()->buffer, "        17,50");  // ten integer places, comma, decimals
    for (char c : std::string("12x,25")) d.key(c);
    EXPECT_FALSE(d.next()) << "a letter is no part of a number";
    EXPECT_EQ(d.focus()->buffer, "12x,25       ") << "the field keeps what was typed";
    EXPECT_DOUBLE_EQ(amount, 17.5);
    for (char c : std::string("12,25")) d.key(c);  // the next key begins a new typing
    EXPECT_TRUE(d.next());
    for (char c : std::string("4a2")) d.key(c);
    // Confirming leaves the current field first, so a refused value keeps the dialog open even
    // though its end was asked for.
    d.end(ui::Confirmed);
    EXPECT_FALSE(d.ended());
    EXPECT_EQ(count, 3);
    for (char c : std::string("42")) d.key(c);
    d.end(ui::Confirmed);
    EXPECT_TRUE(d.confirmed());
    EXPECT_DOUBLE_EQ(amount, 12.25);
    EXPECT_EQ(count, 42);
    user.verify();
}

// The picture is written with a comma for thousands and a point for decimals, but under @E the
// user types the comma as the decimal sign. The thousands need no separator: 1234,5 gives 1234.5.
TEST(EntryNumbers, EuropeanPictureReadsTheDecimalComma) {
    double amount = 0;
    GetList gl;
    gl.get(1, 10, ui::anchor(amount, "amount", 2), "@E 9,999.99");
    Dialog d(std::move(gl), "T", {});
    d.open();
    for (char c : std::string("1234,5")) d.key(c);
    d.end(ui::Confirmed);
    EXPECT_DOUBLE_EQ(amount, 1234.5);
}

// The points stand in the empty field already and are skipped. The x is refused without using up a
// place, so the digits fall into 24, 12 and 2025.
TEST(EntryDates, DigitsFillTheDateAroundItsPoints) {
    // The setting is global and decides the width of the field: with the century on, the year has
    // four places.
    xb::setCenturySetting(true);
    xb::Date date;
    GetList gl;
    gl.get(1, 10, ui::anchor(date, "date"));
    Dialog d(std::move(gl), "T", {});
    d.open();
    EXPECT_EQ(d.focus()->buffer, "  .  .    ");
    for (char c : std::string("24x122025")) d.key(c);
    d.end(ui::Confirmed);
    EXPECT_EQ(date, xb::Date::fromYmd(2025, 12, 24));
}

// With the century display off (as the program runs), a date field shows and takes a
// two-digit year, read in the 1950 epoch; a picture may still ask for four digits.
TEST(EntryDates, CenturyOffShowsTwoDigitYearsUnlessThePictureAsks) {
    struct Case {
        std::string picture;
        xb::Date start;
        std::string shown;  // as the field opens
        std::string typed;
        xb::Date expected;
    } cases[] = {
        {"", xb::Date::fromYmd(2024, 3, 5), "05.03.24", "241225", xb::Date::fromYmd(2025, 12, 24)},
        {"", xb::Date(), "  .  .  ", "010150", xb::Date::fromYmd(1950, 1, 1)},
        {"", xb::Date(), "  .  .  ", "311249", xb::Date::fromYmd(2049, 12, 31)},
        {"@D", xb::Date::fromYmd(1999, 12, 31), "31.12.99", "", xb::Date::fromYmd(1999, 12, 31)},
        {"@E", xb::Date::fromYmd(2024, 3, 5), "05.03.24", "", xb::Date::fromYmd(2024, 3, 5)},
        {"99.99.9999", xb::Date::fromYmd(2024, 3, 5), "05.03.2024", "24121950", xb::Date::fromYmd(1950, 12, 24)},
    };
    // The setting has to be off before the field is opened, since it shapes the buffer the field
    // opens with.
    xb::setCenturySetting(false);
    for (const auto& c : cases) {
        xb::Date date = c.start;
        GetList gl;
        gl.get(1, 10, ui::anchor(date, "date"), c.picture);
        Dialog d(std::move(gl), "T", {});
        d.open();
        EXPECT_EQ(d.focus()->buffer, c.shown) << c.picture;
        for (char ch : c.typed) d.key(ch);
        d.end(ui::Confirmed);
        EXPECT_EQ(date, c.expected) << c.picture << " " << c.typed;
    }
    // Other tests share this setting. The checks in the loop are EXPECTs, which carry on after a
    // mismatch, so this line is reached then too.
    xb::setCenturySetting(true);
}

// The picture is Y, yet the field shows N and takes the German j for true. A letter that is
// neither yes nor no leaves the value unchanged.
TEST(EntryLogical, YesNoPictureShowsJAndN) {
    bool on = false;
    GetList gl;
    gl.get(1, 10, ui::anchor(on, "on"), "Y");
    Dialog d(std::move(gl), "T", {});
    d.open();
    EXPECT_EQ(d.focus()->buffer, "N");
    d.key('q');
    EXPECT_EQ(d.focus()->buffer, "N");
    d.key('j');
    d.end(ui::Confirmed);
    EXPECT_TRUE(on);
}

TEST(EntryMasked, ShowsStarsButKeepsTheText) {
    std::string pw(6, ' ');
    GetList gl;
    gl.get(1, 10, ui::anchor(pw, "pw")).withMasked();
    Dialog d(std::move(gl), "T", {});
    d.open();
    for (char c : std::string("geh")) d.key(c);
    // The stars follow the typed text and not the width of the field: three for geh, none for the
    // three blanks behind it.
    EXPECT_EQ(d.valueText(*d.focus()), "***");
    d.end(ui::Confirmed);
    EXPECT_EQ(pw, "geh   ");
}

}  // namespace

namespace {

// A memo inserts where an entry field overwrites, and its text grows beyond the five characters it
// began with. Home goes to the start of the second line, so the > lands behind the line break;
// with Ctrl it goes to the start of the whole text.
TEST(EntryMemo, InsertsAndBreaksLines) {
    std::string text = "Zeile";
    ui::GetList gl;
    gl.memo(1, 1, 40, 5, ui::anchor(text, "text"));
    ui::Dialog d(std::move(gl), "T", {});
    d.open();
    d.key(ui::key::End);
    d.key(ui::key::Enter);  // a line break, not the end of the dialog
    for (char c : std::string("zwei")) d.key(c);
    d.key(ui::key::Home);  // the line's start
    d.key('>');
    d.key(ui::key::withCtrl(ui::key::Home));  // the text's start
    d.key('<');
    EXPECT_FALSE(d.ended());
    // The variable receives the text when the dialog ends, with the break stored as carriage
    // return and line feed.
    d.end(ui::Confirmed);
    EXPECT_EQ(text, "<Zeile\r\n>zwei");
}

}  // namespace
