// The editor's buttons and hot keys by the way it was opened.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/controls.h"
#include "ui/keys.h"

namespace veq {
namespace {

using namespace ui::key;

// The captions of the upper row by slot (slot = column / step), "" for an empty slot.
std::vector<std::string> upperRow(const EditorControls& c, const ControlSetting& s) {
    const double step = (s.bs1280 ? s.button1 - 2 : s.button1) + s.hv;
    const double row = s.wrow - 2.5;
    std::vector<std::string> out;
    for (const auto& b : c.buttons) {
        if (b.row != row) continue;
        // Adding 0.5 before the cast rounds to the nearest slot, so a small error in the division
        // cannot drop a button one slot too low.
        const auto slot = static_cast<std::size_t>(b.col / step + 0.5);
        // Growing the list leaves skipped slots as empty strings, which is how a gap in the row
        // shows up in the comparison.
        if (out.size() <= slot) out.resize(slot + 1);
        out[slot] = b.caption;
    }
    return out;
}

bool hasKey(const EditorControls& c, int code) {
    for (const auto& k : c.keys)
        if (k.code == code) return true;
    return false;
}

// Absent keys are listed too, since a hot key left active without its button would not show in the
// upper row.
struct Case {
    const char* name;
    ControlSetting setting;
    std::vector<std::string> upper;  // from slot 0
    std::vector<int> keys;           // present
    std::vector<int> absent;         // not present
};

// The widths fix the columns expected below: 12 + 1 = 13 for a step in the upper row and 14 + 1 =
// 15 for one between shifted buttons.
ControlSetting doc(std::string vor, bool xdurchlauf = false, bool bs1280 = false) {
    ControlSetting s;
    s.vor = std::move(vor);
    s.xdurchlauf = xdurchlauf;
    s.bs1280 = bs1280;
    s.button1 = 12;
    s.button2 = 14;
    s.hv = 1;
    return s;
}
ControlSetting sales(bool sof) {
    ControlSetting s = doc("R");
    (sof ? s.sof : s.bvt) = true;
    return s;
}

const std::string F5 = "F5 Druck", F6 = "F6 Summe", F7 = "F7 Teilsumme", F8 = "F8 Zielsumme", F10 = "F10 Kürzel",
                  F9 = "F9 Pauschalaufschlag";

TEST(EditorControls, UpperRowAndHotKeysFollowKindModeAndConversion) {
    // A document offers no conversion into its own kind: the offer lacks F2, the invoice F3, the
    // bill of quantities F4. The slot stays empty and the later buttons keep their places, whereas
    // the two sales close up. After a conversion F2 to F4 are all gone. In low resolution CTRL B
    // leaves the upper row, but its key still works.
    const std::vector<Case> cases = {
        {"job list", doc("V"), {"OK", "F1 Hilfe", "F2 Angebot", "F3 Rechnung", "F4 LVZ", F5, F6, F7, F8, F10, F9},
         {fn(2), fn(3), fn(4), fn(8), fn(9)}, {ctrl('B')}},
        {"offer", doc("A"), {"OK", "F1 Hilfe", "CTRL B Bestg.", "F3 Rechnung", "F4 LVZ", F5, F6, F7, F8, F10, F9},
         {fn(3), fn(4), ctrl('B')}, {fn(2)}},
        {"invoice", doc("R"), {"OK", "F1 Hilfe", "F2 Angebot", "", "F4 LVZ", F5, F6, F7, F8, F10, F9},
         {fn(2), fn(4)}, {fn(3), ctrl('B')}},
        {"bill of quantities", doc("L"), {"OK", "F1 Hilfe", "F2 Angebot", "F3 Rechnung", "", F5, F6, F7, F8, F10, F9},
         {fn(2), fn(3)}, {fn(4)}},
        {"credit note", doc("G"), {"OK", "F1 Hilfe", "F2 Angebot", "F3 Rechnung", "F4 LVZ", F5, F6, F7, F8, F10, F9},
         {fn(2), fn(3), fn(4)}, {}},
        {"job list after a conversion", doc("V", true), {"OK", "F1 Hilfe", "", "", "", F5, F6, F7, F8, F10, F9},
         {fn(5), fn(9)}, {fn(2), fn(3), fn(4)}},
        {"offer after a conversion", doc("A", true), {"OK", "F1 Hilfe", "CTRL B Bestg.", "", "", F5, F6, F7, F8, F10, F9},
         {ctrl('B')}, {fn(2), fn(3), fn(4)}},
        {"offer, low resolution", doc("A", false, true), {"OK", "F1 Hilfe", "", "F3 Rechnung", "F4 LVZ", F5, F6, F7, F8, F10, F9},
         {ctrl('B')}, {fn(2)}},
        {"cash sale", sales(false), {"OK", "F1 Hilfe", F5, F10}, {fn(5), fn(10), shift(fn(12)), alt(vk('M'))},
         {fn(2), fn(6), fn(7), fn(8), fn(9), ctrl('B')}},
        {"immediate invoice", sales(true), {"OK", "F1 Hilfe", F5, F6, F7, F10}, {fn(5), fn(6), fn(7)},
         {fn(8), fn(9), fn(3)}},
    };
    // These keys must work in each case, including the short bars of the two sales, where some
    // have no button in the upper row.
    const std::vector<int> always = {F1,           fn(10),         shift(fn(1)),  shift(fn(3)),   shift(fn(9)),
                                     shift(fn(12)), alt(vk('U')),  ctrl('U'),     alt(vk('Z')),   ctrl('Z'),
                                     alt(vk('O')), ctrl('O'),      alt(vk('L')),  ctrl('L'),      alt(fn(6)),
                                     PgUp,          PgDn,           withCtrl(PgUp), withCtrl(PgDn)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditorControls controls = editorControls(c.setting);
        EXPECT_EQ(upperRow(controls, c.setting), c.upper);
        for (int k : c.keys) EXPECT_TRUE(hasKey(controls, k)) << k;
        for (int k : c.absent) EXPECT_FALSE(hasKey(controls, k)) << k;
        for (int k : always) EXPECT_TRUE(hasKey(controls, k)) << k;
        // Shift F2 is bound in none of the cases.
        EXPECT_FALSE(hasKey(controls, shift(fn(2))));
    }
}

TEST(EditorControls, LowerRowsPlaceTheShiftedButtonsAfterAbbruch) {
    std::map<std::string, std::pair<double, double>> at;  // caption: row, column
    // A caption that is missing would read as row 0, column 0 and so fail on the row, even for
    // Abbruch, whose column is 0.
    for (const auto& b : editorControls(doc("A")).buttons) at[b.caption] = {b.row, b.col};
    EXPECT_EQ(at["Abbruch"], std::make_pair(39.0, 0.0));
    // The first shifted button follows one upper step after Abbruch, at 13; from there steps of 15
    // lead to F9 at 13 + 7 * 15 = 118 and F12 at 133.
    EXPECT_EQ(at["SH F1 Schnittst. "], std::make_pair(39.0, 13.0));
    EXPECT_EQ(at["SH F9 Internet"], std::make_pair(39.0, 118.0));
    EXPECT_EQ(at["SH F12 Vergleich"], std::make_pair(39.0, 133.0));

    // The low-resolution layout: narrower buttons, the lower row closed up, a third row.
    std::map<std::string, EditorButton> small;
    // Whole buttons are kept here because widths are checked as well; at() throws if a caption is
    // missing.
    for (const auto& b : editorControls(doc("A", false, true)).buttons) small.emplace(b.caption, b);
    EXPECT_EQ(small.at("F3 Rechnung").col, 33);
    // In low resolution the button is 12 - 2 = 10 wide, and three steps of 11 put it at column 33.
    EXPECT_EQ(small.at("F3 Rechnung").width, 10);
    EXPECT_EQ(small.at("SH F3 Artikeldetail").col, 14);
    // The third row lies 1.5 below the row of Abbruch. Its column 84 and the 98 of SH F12 are 6
    // and 7 times 14, the column of SH F3.
    EXPECT_EQ(small.at("CTRL B Bestellung").row, 40.5);
    EXPECT_EQ(small.at("CTRL B Bestellung").col, 84);
    EXPECT_EQ(small.at("SH F12 Vergleich").col, 98);
    EXPECT_EQ(small.at("F9 Pauschalaufschlag").width, 17);

    // The short bar ignores the low-resolution shift of its lower row.
    ControlSetting s = sales(false);
    s.bs1280 = true;
    // Column 11 is one upper step in low resolution, 12 - 2 + 1.
    for (const auto& b : editorControls(s).buttons)
        if (b.caption == "SH F1 Schnittst. ") { EXPECT_EQ(b.col, 11); }
}

}  // namespace
}  // namespace veq
