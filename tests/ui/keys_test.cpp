// The key codes: characters as themselves, other keys as 65536 + virtual-key code
// with the Shift, Alt and Ctrl additions.
#include <gtest/gtest.h>

#include "ui/keys.h"

namespace {

TEST(Keys, CodesOfTheScheme) {
    namespace key = ui::key;
    struct Case {
        const char* name;
        int code;
        int want;
    };
    // Up is 65536 + 38 = 65574 and F1 is 65536 + 112 = 65648. Alt then adds 262144 (327792) and
    // Ctrl 524288 (589936). Tab stays the character 9, and with Shift it is 131072 + 9 = 131081.
    // Ctrl with a letter gives its place in the alphabet, whatever the case.
    const Case cases[] = {
        {"Ctrl+A", key::ctrl('A'), 1},  {"Ctrl+z", key::ctrl('z'), 26}, {"Tab", key::Tab, 9},
        {"Enter", key::Enter, 13},      {"Esc", key::Esc, 27},          {"Up", key::Up, 65574},
        {"Down", key::Down, 65576},     {"PgUp", key::PgUp, 65569},     {"PgDn", key::PgDn, 65570},
        {"F1", key::F1, 65648},         {"F4", key::F4, 65651},         {"Shift+Tab", key::ShiftTab, 131081},
        {"Alt+F1", key::alt(key::F1), 327792}, {"Ctrl+F1", key::withCtrl(key::F1), 589936},
    };
    for (const auto& c : cases) EXPECT_EQ(c.code, c.want) << c.name;
    EXPECT_TRUE(key::isChar('a'));
    EXPECT_TRUE(key::isChar(0xE4));  // ä
    EXPECT_FALSE(key::isChar(key::F4));
    // Enter is 13, below the 65536 of the other keys, yet it must not count as text to insert.
    EXPECT_FALSE(key::isChar(key::Enter));
}

}  // namespace

#include "ui/look.h"

namespace {

TEST(Look, CompoundFontNames) {
    struct Case {
        const char* name;
        double points;
        const char* face;
        bool bold;
    };
    // The number before the first point is the size and the rest the face; a trailing "fett" or
    // "Bold" is taken off the face and sets bold. Without a number, as in "Tahoma", the size is
    // 10.
    const Case cases[] = {
        {"10.Arial", 10, "Arial", false},        {"9.Arial fett", 9, "Arial", true},
        {"12.Arial Bold", 12, "Arial", true},    {"10.Times New Roman", 10, "Times New Roman", false},
        {"Tahoma", 10, "Tahoma", false},         {"", 10, "Arial", false},
    };
    for (const auto& c : cases) {
        const ui::Font f = ui::parseFont(c.name);
        EXPECT_EQ(f.points, c.points) << c.name;
        EXPECT_EQ(f.face, c.face) << c.name;
        EXPECT_EQ(f.bold, c.bold) << c.name;
    }
}

TEST(Look, NumberedColours) {
    EXPECT_EQ(ui::colourOf(0), (ui::Rgb{255, 255, 255}));
    EXPECT_EQ(ui::colourOf(1), (ui::Rgb{0, 0, 0}));
    // A negative number gives black like 1, not the white of 0.
    EXPECT_EQ(ui::colourOf(-3), (ui::Rgb{0, 0, 0}));
    EXPECT_NE(ui::colourOf(7), ui::colourOf(15));
}

}  // namespace

namespace {

TEST(Look, PlacesCellsAndPixels) {
    const ui::Grid grid{8, 20, 600};
    ui::Item text;
    text.row = 11.5;
    text.col = 5;
    text.caption = "Feldname";
    // Cells are 8 by 20 pixels: x = 5 * 8, y = 11.5 * 20 = 230, width = 8 characters * 8 = 64.
    EXPECT_EQ(ui::placeOf(text, grid), (ui::Rect{40, 230, 64, 20}));
    ui::Item bar;
    bar.kind = ui::ItemKind::Progress;
    bar.inPixels();
    bar.width = 300;
    bar.height = 20;
    // In pixels the row counts up from the bottom edge: 600 - 0 - 20 = 580.
    EXPECT_EQ(ui::placeOf(bar, grid), (ui::Rect{0, 580, 300, 20}));
}

}  // namespace
