#include <gtest/gtest.h>

#include "common/format.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "ui/keys.h"
#include "utility_support.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

xb::Value num(double v, int scale) { return xb::Value(v, scale); }
std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

struct ZahlCase {
    xb::Value value;
    int dec, art, breite;
    const char* trenn;
    std::string expected;
};

TEST(Zahlstr, FormatsAlignsAndDecorates) {
    resetGlobals();
    const ZahlCase cases[] = {
        {num(12.50, 2), 2, 0, 6, ".", sp(8) + "12.50" + sp(6)},
        {num(12.758, 3), 2, 0, 6, ".", sp(8) + "12.75" + sp(6)},  // cut, not rounded
        {num(12.758, 3), 0, 0, 6, ".", sp(8) + "12" + sp(6)},
        {num(12, 0), 2, 0, 6, ".", sp(8) + "12.00" + sp(6)},
        {num(12.5, 1), 2, 0, 6, ".", sp(8) + "12.5" + sp(6)},      // no zeros added
        {num(-0.004, 3), 2, 0, 1, ".", "0.00" + sp(6)},             // no negative zero
        {num(0, 0), 0, 0, 1, ".", "0" + sp(6)},
        {num(-12.5, 2), 2, 0, 6, ".", sp(6) + "-12.50" + sp(6)},
        {num(1234567.891, 3), 2, 0, 6, ".", "1234567.89" + sp(6)},
        {num(0.85, 4), 4, 1, 1, ".", "[ 0.8500 ]" + sp(5)},
        {num(3, 0), 0, 7, 1, ".", "3 Stck  " + sp(5)},
        {num(3, 2), 2, 2, 1, ".", "3.00 EUR" + sp(5)},
        {num(12.50, 2), 2, 0, 1, ",", "12,50" + sp(6)},
        {num(0.5, 2), 2, 0, 1, ",", "0,50" + sp(6)},
        {num(5, 0), 0, 3, 1, ".", "5 %" + sp(5)},
        {num(5, 0), 0, 4, 1, ".", "5 h" + sp(5)},
        {num(5, 0), 0, 5, 1, ".", "5 min" + sp(5)},
        {num(5, 0), 0, 6, 1, ".", "5 dez.min" + sp(5)},
        {num(5, 0), 0, 8, 1, ".", "[5]" + sp(5)},
        {num(5, 0), 0, 9, 1, ".", "(5)" + sp(5)},
        {num(5, 0), 0, 42, 1, ".", "5 " + sp(5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(zahlstr(c.value, c.dec, c.art, c.breite, c.trenn), c.expected);
    }
    // Without a width: six integer places.
    EXPECT_EQ(zahlstr(num(1, 0), 0, 0), sp(10) + "1" + sp(6));
}

TEST(Zahlstr, ReportsWrongTypeAndSeparatorUnderItsOwnId) {
    test::Installation inst;
    ui::headless::Script script;
    script.message("9014");
    script.message("9014");
    g<Messages>().wz = 2;
    EXPECT_EQ(zahlstr(num(12.5, 2), 2, 0, 1, ";"), "12.50" + sp(6));
    EXPECT_EQ(g<Messages>().msg1, "Falscher DatentypN  X;X   - wird geändert auf X.X");
    zahlstr(xb::Value("12"), 2, 0, 1, ".");
    EXPECT_EQ(g<Messages>().msg1, "Falscher Datentyp     C  X.X");
    EXPECT_EQ(g<DialogState>().wnr, "9014");
    script.verify();
    const auto shown = test::messages(script);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].lines, std::vector<std::string>{"Falscher Datentyp     C  X.X"});
    EXPECT_EQ(script.record()[0].box.wait, 10);
}

TEST(Dtoc4, FourDigitYearWhateverTheSetting) {
    const bool century = xb::centurySetting();
    xb::setCenturySetting(false);
    EXPECT_EQ(dtoc4(xb::Date::fromYmd(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(dtoc4(xb::Date::fromYmd(1999, 12, 31)), "31.12.1999");
    EXPECT_EQ(dtoc4(xb::Date()), "  .  .    ");
    xb::setCenturySetting(century);
}

TEST(Strtrim, NumbersTextsAndDates) {
    const bool century = xb::centurySetting();
    xb::setCenturySetting(false);
    EXPECT_EQ(strtrim(num(12.5, 2)), "12.50");
    EXPECT_EQ(strtrim(num(-3, 0)), "-3");
    EXPECT_EQ(strtrim(xb::Value("  Müller  ")), "Müller");
    EXPECT_EQ(strtrim(xb::Value(xb::Date::fromYmd(2024, 3, 5))), "05.03.24");
    EXPECT_EQ(strtrim(xb::Value(true)), "");
    xb::setCenturySetting(century);
}

// The two readings of a whole number's text, side by side: where they part is what a
// caller chooses by calling the one or the other.
TEST(WholeNumber, RoundedOrCut) {
    const struct {
        double n;
        const char* rounded;
        const char* cut;
    } cases[] = {
        {10001, "10001", "10001"}, {0, "0", "0"},         {12.5, "13", "12"},     {12.4, "12", "12"},
        {12.9, "13", "12"},       {-12.5, "-13", "-12"}, {-12.9, "-13", "-12"}, {999999, "999999", "999999"},
        {2.675e3, "2675", "2675"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wholeNumberRounded(c.n), c.rounded) << c.n;
        EXPECT_EQ(wholeNumberCut(c.n), c.cut) << c.n;
    }
}

TEST(Cdslash, FolderNamesGetTheirBackslashes) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "\\"},
        {"  VEQ\\DATEN  ", "\\VEQ\\DATEN\\"},
        {"VEQ", "\\VEQ\\"},
        {"F:", "F:\\"},
        {"F:\\VEQ", "F:\\VEQ\\"},
        {"\\VEQ\\", "\\VEQ\\"},
        {"\\\\SERVER\\VEQ", "\\\\SERVER\\VEQ\\"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(cdslash(in), out) << in;
}

TEST(Slashweg, RemovesOneFinalBackslash) {
    EXPECT_EQ(slashweg(" \\VEQ\\DATEN\\ "), "\\VEQ\\DATEN");
    EXPECT_EQ(slashweg("\\VEQ\\\\"), "\\VEQ\\");
    EXPECT_EQ(slashweg(""), "");
}

TEST(Chrtrim, JoinsFillsAndCuts) {
    EXPECT_EQ(chrtrim(".", 8, "AB ", "C", "", "", "", ""), "ABC.....");
    EXPECT_EQ(chrtrim(" ", 4, "Straße", "", "", "", "", ""), "Stra");
    EXPECT_EQ(chrtrim("-", 6, "ä ", "ö", "ü", "", "", ""), "äöü---");
}

TEST(Kappe, CutsAtTheStopCharacters) {
    // The last two characters of the list are never examined.
    EXPECT_EQ(kappe("ABC-DEF", "-xy"), "ABC" + sp(12));
    EXPECT_EQ(kappe("ABCDEF", "-xy"), "ABCDEF" + sp(15));
    EXPECT_EQ(kappe("ABC-DEF", "-x"), "ABC-DEF" + sp(15));
    EXPECT_EQ(kappe("AB/C-DEF", "-/xy"), "AB" + sp(13));
}

struct KeyCase {
    int key;
    long x, zeige;
    long expectedZeige;
    bool exits;
};

TEST(Keyauswert, MovesThroughPagedList) {
    const KeyCase cases[] = {
        {3, 30, 10, 10, false},                  // Page Down: the next page
        {ui::key::PgDn, 30, 10, 10, false},
        {18, 30, 10, 20, false},                 // Page Up wraps: 10 - 20 + 30
        {18, 30, 25, 5, false},
        {ui::key::PgUp, 30, 25, 5, false},
        {6, 30, 10, 20, false},                  // End
        {1, 30, 25, 0, false},                   // Home
        {24, 30, 20, 11, false},                 // one further
        {5, 30, 20, 9, false},                   // one back
        {5, 30, 3, 0, false},                    // below 0 becomes 0
        {27, 30, 20, 20, true},
        {13, 30, 20, 20, true},
        {65, 30, 20, 10, false},                 // any other key: the same page
        {3, 30, 35, 21, false},                  // beyond the list
        {6, 5, 3, 9, false},                     // short lists stay at 9
        {1, 5, 3, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " zeige " << c.zeige);
        Textliste l{c.zeige, c.x, 0, false};
        EXPECT_TRUE(keyauswert(l, c.key));
        EXPECT_EQ(l.zeige, c.expectedZeige);
        EXPECT_EQ(l.exitraus, c.exits);
        EXPECT_EQ(l.seitenr, 9);
    }
}

}  // namespace
}  // namespace veq
