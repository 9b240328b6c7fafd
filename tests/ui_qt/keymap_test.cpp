// Qt's keys as the dialogs' key codes, and the fonts, colours and cells of the settings.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include "ui/keys.h"
#include "ui/qt/keymap.h"
#include "ui/qt/style.h"

namespace {

// Checks the translations between Qt and the dialog layer as plain function calls, with no dialog
// opened. Key events run through uiqt::keyCode() from a table, one test per KeyCase, and a few are
// compared again with the named ui::key constants. The font tests send compound names such as
// "9.Arial fett" through fontOf(), fitted() and compoundName(). Installed faces differ between
// machines, so families are compared with what QFontDatabase reports or with the font returned.
// The tests share no state and may run in any order.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    // UTF-8 text of the key event. AltGr+E shows why it is needed: key and modifiers say
    // Ctrl+Alt+E, and only the text "€" leads to 8364. Delete shows its limit: it brings "\x7f"
    // and still has to give 65582.
    const char* text;
    int code;
};

class KeyCodes : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodes, AsTheDialogsReceiveThem) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(uiqt::keyCode(c.key, c.mods, QString::fromUtf8(c.text)), c.code);
}

const auto None = Qt::NoModifier;
const auto Shift = Qt::ShiftModifier;
const auto Ctrl = Qt::ControlModifier;
const auto Alt = Qt::AltModifier;

// The codes add up. F1 is 65648, so F6 is 65653; Shift adds 131072 (196725), Ctrl 524288 (589941),
// and Alt 262144 (AltF1 is 327792). Shift+Tab is 131072 + 9, without the 65536 the function and
// cursor keys carry. Ctrl with a letter gives its place in the alphabet, even when the event has
// no text, as CtrlZ does. A modifier pressed alone gives 0. The row names become test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyCodes,
    testing::Values(KeyCase{"F1", Qt::Key_F1, None, "", 65648},
                    KeyCase{"F4", Qt::Key_F4, None, "", 65651},
                    KeyCase{"F12", Qt::Key_F12, None, "", 65659},
                    KeyCase{"ShiftF6", Qt::Key_F6, Shift, "", 196725},
                    KeyCase{"CtrlF6", Qt::Key_F6, Ctrl, "", 589941},
                    KeyCase{"AltF1", Qt::Key_F1, Alt, "", 327792},
                    KeyCase{"AltA", Qt::Key_A, Alt, "a", 327745},
                    KeyCase{"AltZ", Qt::Key_Z, Alt, "z", 327770},
                    KeyCase{"CtrlA", Qt::Key_A, Ctrl, "\x01", 1},
                    KeyCase{"CtrlW", Qt::Key_W, Ctrl, "\x17", 23},
                    KeyCase{"CtrlZ", Qt::Key_Z, Ctrl, "", 26},
                    KeyCase{"Tab", Qt::Key_Tab, None, "\t", 9},
                    KeyCase{"ShiftTab", Qt::Key_Backtab, Shift, "", 131081},
                    KeyCase{"Enter", Qt::Key_Return, None, "\r", 13},
                    KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
                    KeyCase{"Esc", Qt::Key_Escape, None, "\x1b", 27},
                    KeyCase{"Backspace", Qt::Key_Backspace, None, "\b", 8},
                    KeyCase{"Up", Qt::Key_Up, None, "", 65574},
                    KeyCase{"Down", Qt::Key_Down, None, "", 65576},
                    KeyCase{"PgUp", Qt::Key_PageUp, None, "", 65569},
                    KeyCase{"PgDn", Qt::Key_PageDown, None, "", 65570},
                    KeyCase{"Home", Qt::Key_Home, None, "", 65572},
                    KeyCase{"CtrlEnd", Qt::Key_End, Ctrl, "", 589859},
                    KeyCase{"Delete", Qt::Key_Delete, None, "\x7f", 65582},
                    KeyCase{"Insert", Qt::Key_Insert, None, "", 65581},
                    KeyCase{"Letter", Qt::Key_A, None, "a", 97},
                    KeyCase{"Capital", Qt::Key_A, Shift, "A", 65},
                    KeyCase{"Digit", Qt::Key_5, None, "5", 53},
                    KeyCase{"Space", Qt::Key_Space, None, " ", 32},
                    KeyCase{"Umlaut", Qt::Key_Adiaeresis, None, "ä", 228},
                    KeyCase{"Euro_by_AltGr", Qt::Key_E, Ctrl | Alt, "€", 8364},
                    KeyCase{"ShiftAlone", Qt::Key_Shift, Shift, "", 0},
                    KeyCase{"ControlAlone", Qt::Key_Control, Ctrl, "", 0}),
    [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// Ties the table's numbers to the constants by name, so a change on one side alone fails here. The
// table's tests run as Table/KeyCodes, so a filter of "KeyCodes.*" picks only this one.
TEST(KeyCodes, MatchTheDialogLayersConstants) {
    EXPECT_EQ(uiqt::keyCode(Qt::Key_F1, None, {}), ui::key::F1);
    EXPECT_EQ(uiqt::keyCode(Qt::Key_Left, None, {}), ui::key::Left);
    EXPECT_EQ(uiqt::keyCode(Qt::Key_Backtab, Shift, {}), ui::key::ShiftTab);
    EXPECT_EQ(uiqt::keyCode(Qt::Key_F6, Shift, {}), ui::key::shift(ui::key::fn(6)));
}

TEST(Fonts, CompoundNamesWithStyleWords) {
    const QFont arial = uiqt::fontOf("10.Arial");
    EXPECT_EQ(arial.pointSize(), 10);
    EXPECT_FALSE(arial.bold());
    const QFont fett = uiqt::fontOf("9.Arial fett");
    EXPECT_EQ(fett.pointSize(), 9);
    EXPECT_TRUE(fett.bold());
    // The style word may follow a dot as well as a space. In "10.7.Tahoma" below, the first number
    // is the point size.
    const QFont courier = uiqt::fontOf("10.Courier.Bold");
    EXPECT_TRUE(courier.bold());
    EXPECT_TRUE(QFontInfo(courier).fixedPitch());
    EXPECT_EQ(uiqt::fontOf("10.7.Tahoma").pointSize(), 10);
}

TEST(Fonts, MissingFacesGiveAnInstalledOne) {
    // The database names a face of several foundries with the foundry ("Nimbus Sans [urw]");
    // a stand-in is named without it.
    QStringList installed;
    // indexOf() gives -1 for a name without a foundry, and left() with a negative length returns
    // the whole string, so such names stay as they are.
    for (const QString& f : QFontDatabase::families()) installed << f.left(f.indexOf(" ["));
    for (const char* name : {"10.Arial", "10.Tahoma", "8.Helv", "10.Courier.Bold", "12.Times New Roman"})
        EXPECT_TRUE(installed.contains(uiqt::fontOf(name).family())) << name;
}

TEST(Fonts, OfficeFacesTakeAStandInOfTheirMetrics) {
    // Arial's stand-in is one drawn to its widths where one is installed, not merely the
    // first sans serif face: texts laid out for Arial then take the room they were given.
    const QStringList like = {"Liberation Sans", "Arimo", "Nimbus Sans", "Helvetica"};
    bool any = false;
    for (const QString& f : QFontDatabase::families()) any = any || like.contains(f.left(f.indexOf(" [")));
    // Without one of these faces there is nothing to compare, and the test counts as skipped
    // instead of failed.
    if (!any) GTEST_SKIP() << "no face of Arial's metrics installed";
    EXPECT_TRUE(like.contains(uiqt::fontOf("96.Arial").family())) << uiqt::fontOf("96.Arial").family().toStdString();
    EXPECT_TRUE(like.contains(uiqt::fontOf("9.Arial fett").family()));
}

TEST(Fonts, FittedShrinksOnlyWhatOverflows) {
    const QFont big = uiqt::fontOf("96.Arial");
    const QString caption = "V E Q    A U F T R A G ";
    // A text that already fits must give back an equal font, not merely one of the same size.
    EXPECT_EQ(uiqt::fitted(big, caption, 100000), big);
    const QFont small = uiqt::fitted(big, caption, 800);
    EXPECT_LT(small.pointSizeF(), big.pointSizeF());
    EXPECT_LE(QFontMetrics(small).horizontalAdvance(caption), 800);
    EXPECT_EQ(small.family(), big.family());
    EXPECT_GE(uiqt::fitted(big, caption, 1).pointSizeF(), 6);  // never below a readable size
}

// One name for each way to fail: empty, no size, an empty size, a size that is no number, and no
// face. The fallback has to come back unchanged, not mixed with the part that could be read.
TEST(Fonts, UnreadableNamesKeepTheFallback) {
    QFont fallback("Sans", 13);
    for (const char* name : {"", "Arial", ".Arial", "x.Arial", "10."})
        EXPECT_EQ(uiqt::fontOf(name, fallback), fallback) << name;
}

TEST(Fonts, PickerNames) {
    QFont f = uiqt::fontOf("9.Arial fett");
    EXPECT_EQ(uiqt::compoundName(f), "9." + f.family().toStdString() + " fett");
    EXPECT_EQ(uiqt::fontOf(uiqt::compoundName(f)), f);
}

TEST(Colours, NumberedList) {
    EXPECT_EQ(uiqt::colourOf(0), QColor(Qt::white));
    EXPECT_EQ(uiqt::colourOf(1), QColor(Qt::black));
    EXPECT_EQ(uiqt::colourOf(7), QColor(Qt::yellow));
    // Valid numbers run from 0 to 15; the neighbours on both sides give an invalid QColor.
    EXPECT_TRUE(uiqt::colourOf(15).isValid());
    EXPECT_FALSE(uiqt::colourOf(-1).isValid());
    EXPECT_FALSE(uiqt::colourOf(16).isValid());
}

TEST(Cells, FollowTheFrameSettings) {
    uiqt::Workstation ws;
    auto c = uiqt::cellOf(ws, 1440, 800);
    // With the default settings, 1440 / 7.2 makes 200 columns and 800 / 20 makes 40 rows.
    EXPECT_DOUBLE_EQ(c.width, 7.2);
    EXPECT_DOUBLE_EQ(c.height, 20);
    ws.wcol = 100;
    ws.wx = 2;
    ws.wx1 = 40;
    // A width of 6 means 240 columns across 1440, which is wx * wcol + wx1 = 2 * 100 + 40.
    EXPECT_DOUBLE_EQ(uiqt::cellOf(ws, 1440, 800).width, 6);
    ws.wx = 0;  // a new settings record holds 0: the frame is wcol columns wide after all
    ws.wx1 = 0;
    // The same sum would be 0 columns here; wcol alone counts instead, and 1440 / 100 gives 14.4.
    EXPECT_DOUBLE_EQ(uiqt::cellOf(ws, 1440, 800).width, 14.4);
}

}  // namespace
