/*
 * Builds the button and hot key lists of the editor window from one ControlSetting and names the
 * outside function a command depends on. The mode is settled first, since the button and key
 * builders both branch on it; the buttons are then laid out in rows and the keys bound to the same
 * commands. Nothing is kept between calls, so a changed setting needs a new call. Buttons and keys
 * are separate lists: a command added to one does not appear in the other.
 */
#include "editor/controls.h"

#include "editor/calls.h"
#include "ui/keys.h"

namespace veq {

namespace {

using C = EditorCommand;

// The shifted-key buttons of the lower row, slot 0 to 7 in both modes.
struct Shifted {
    const char* caption;
    C command;
};
// The order counts twice: the index gives the column in the lower row, and addKeys derives the key
// from it. F2 has no entry, so from the second entry on the index is the key number less 2.
constexpr Shifted shiftedButtons[] = {
    {"SH F1 Schnittst. ", C::Interface},   {"SH F3 Artikeldetail", C::ArticleDetail},
    {"SH F4 Kundendetail", C::CustomerDetail}, {"SH F5 Lieferschein", C::DeliveryNote},
    {"SH F6 Office", C::Office},           {"SH F7 Briefvorlage", C::LetterTemplate},
    {"SH F8 Mail", C::Mail},               {"SH F9 Internet", C::Internet},
};

void addButtons(EditorControls& out, const ControlSetting& s) {
    // The low-resolution layout narrows the buttons and closes up the lower row.
    const double b1 = s.bs1280 ? s.button1 - 2 : s.button1;
    const double b2 = s.bs1280 ? s.button2 - 1 : s.button2;
    const double aa = s.bs1280 ? 0 : 1;
    // The rows lie 1.5 apart, measured from wrow: with wrow 40 they are 37.5, 39 and 40.5. The
    // third row is used by the low-resolution layout only.
    const double upper = s.wrow - 2.5, lower = s.wrow - 1, third = s.wrow + 0.5;
    // Column of slot k in a row of b1-wide buttons with gap hv: with b1 16 and hv 0, up(2) is 32.
    auto up = [&](int k) { return (b1 + s.hv) * k; };
    // In sales mode one b1-wide slot is kept free at the left for Abbruch, then the b2-wide
    // buttons follow: with 16, 20 and no gap, low(1) is 36.
    auto low = [&](int j) {
        return out.salesMode ? (b1 + s.hv) + (b2 + s.hv) * j : (b1 + s.hv) * aa + (b2 + s.hv) * j;
    };
    auto& b = out.buttons;
    b.push_back({"OK", C::Confirm, upper, 0, b1});
    b.push_back({"F1 Hilfe", C::Help, upper, up(1), b1});
    b.push_back({"Abbruch", C::Cancel, lower, 0, b1});
    if (out.salesMode) {
        b.push_back({"F5 Druck", C::Print, upper, up(2), b1});
        if (s.sof) {
            b.push_back({"F6 Summe", C::Total, upper, up(3), b1});
            b.push_back({"F7 Teilsumme", C::PartialSum, upper, up(4), b1});
        }
        // Without the two sum buttons F10 moves up from slot 5 to slot 3, so the row has no hole.
        b.push_back({"F10 Kürzel", C::KeyOverview, upper, up(s.sof ? 5 : 3), b1});
        for (int j = 0; j < 8; ++j) b.push_back({shiftedButtons[j].caption, shiftedButtons[j].command, lower, low(j), b2});
        return;
    }
    // The slots are fixed: a conversion left out, because the document already is of that kind or
    // has just been converted, does not move the buttons from F5 on.
    if (!s.xdurchlauf) {
        if (s.vor != "A") b.push_back({"F2 Angebot", C::ToOffer, upper, up(2), b1});
        if (s.vor != "R") b.push_back({"F3 Rechnung", C::ToInvoice, upper, up(3), b1});
        if (s.vor != "L") b.push_back({"F4 LVZ", C::ToBillOfQuantities, upper, up(4), b1});
    }
    b.push_back({"F5 Druck", C::Print, upper, up(5), b1});
    b.push_back({"F6 Summe", C::Total, upper, up(6), b1});
    b.push_back({"F7 Teilsumme", C::PartialSum, upper, up(7), b1});
    b.push_back({"F8 Zielsumme", C::TargetSum, upper, up(8), b1});
    b.push_back({"F10 Kürzel", C::KeyOverview, upper, up(9), b1});
    b.push_back({"F9 Pauschalaufschlag", C::FlatSurcharge, upper, up(10), b2 + 4});
    for (int j = 0; j < 8; ++j) b.push_back({shiftedButtons[j].caption, shiftedButtons[j].command, lower, low(j), b2});
    if (!s.bs1280) {
        // Takes slot 2, which is free here because an offer gets no F2 button.
        if (s.vor == "A") b.push_back({"CTRL B Bestg.", C::MaterialOrder, upper, up(2), b1});
        b.push_back({"SH F12 Vergleich", C::Comparison, lower, low(8), b2});
    } else {
        if (s.vor == "A") b.push_back({"CTRL B Bestellung", C::MaterialOrder, third, low(6), b2});
        b.push_back({"SH F12 Vergleich", C::Comparison, third, low(7), b2});
    }
}

void addKeys(EditorControls& out, const ControlSetting& s) {
    using namespace ui::key;
    auto& k = out.keys;
    k.push_back({F1, C::Help});
    if (out.salesMode) {
        k.push_back({fn(5), C::Print});
        if (s.sof) {
            k.push_back({fn(6), C::Total});
            k.push_back({fn(7), C::PartialSum});
        }
    } else {
        // Same conditions as for the buttons, so a conversion that is not offered cannot be
        // started by its key either.
        if (!s.xdurchlauf) {
            if (s.vor != "A") k.push_back({fn(2), C::ToOffer});
            if (s.vor != "R") k.push_back({fn(3), C::ToInvoice});
            if (s.vor != "L") k.push_back({fn(4), C::ToBillOfQuantities});
        }
        k.push_back({fn(5), C::Print});
        k.push_back({fn(6), C::Total});
        k.push_back({fn(7), C::PartialSum});
        k.push_back({fn(8), C::TargetSum});
        k.push_back({fn(9), C::FlatSurcharge});
    }
    k.push_back({fn(10), C::KeyOverview});
    k.push_back({shift(fn(1)), C::Interface});
    // SH F3 reads entry 1 and SH F9 entry 7, the last one; a higher bound would read past the
    // table.
    for (int n = 3; n <= 9; ++n) k.push_back({shift(fn(n)), shiftedButtons[n - 2].command});
    if (s.vor == "A") k.push_back({ctrl('B'), C::MaterialOrder});
    k.push_back({shift(fn(12)), C::Comparison});
    k.push_back({alt(vk('M')), C::Measurements});
    k.push_back({alt(vk('U')), C::Turnover});
    k.push_back({ctrl('U'), C::Turnover});
    k.push_back({alt(vk('Z')), C::MeasurementList});
    k.push_back({ctrl('Z'), C::MeasurementList});
    k.push_back({alt(vk('O')), C::Letter});
    k.push_back({ctrl('O'), C::Letter});
    k.push_back({alt(vk('L')), C::EmptyLine});
    k.push_back({ctrl('L'), C::EmptyLine});
    k.push_back({alt(fn(6)), C::JobNotes});
    k.push_back({PgUp, C::PageUp});
    k.push_back({PgDn, C::PageDown});
    k.push_back({withCtrl(PgUp), C::FirstLine});
    k.push_back({withCtrl(PgDn), C::LastLine});
}

}  // namespace

EditorControls editorControls(const ControlSetting& s) {
    EditorControls out;
    // Must be set before the two builders run, because they read it from out and not from the
    // setting.
    out.salesMode = s.bvt || s.sof;
    addButtons(out, s);
    addKeys(out, s);
    return out;
}

const char* commandNeeds(EditorCommand c) {
    switch (c) {
        case C::PartialSum: return cmd::vteilsumme1;
        case C::TargetSum: return cmd::vzielsumme1;
        case C::Total: return cmd::summzeige;
        case C::Interface: return cmd::keyshf1;
        case C::FlatSurcharge: return cmd::pauschaufschlag;
        case C::ArticleDetail: return cmd::adetail;
        case C::CustomerDetail: return cmd::detail;
        case C::DeliveryNote: return cmd::keyshf5;
        case C::Office: return cmd::office;
        case C::LetterTemplate: return cmd::voffice;
        case C::Mail: return cmd::mail;
        case C::Internet: return cmd::purl;
        case C::MaterialOrder: return cmd::bestell;
        case C::Comparison: return cmd::avergleich;
        case C::Turnover: return cmd::actaltU;
        case C::JobNotes: return cmd::memozeig4;
        // Also reached by a new command without a case, which then counts as one of the editor's
        // own; a command that calls another subsystem needs its case above.
        default: return "";
    }
}

}  // namespace veq
