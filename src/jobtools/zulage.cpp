/*
 * Turns a range of document lines and two percentages into a surcharge block, or rewrites the
 * marker line of an existing one. The line under the cursor decides between the two, and both run
 * through one dialog loop that comes back until the entries pass their checks or the user cancels.
 * The entries travel in a Zulage value, except the range ends, which sit in the shared
 * PickerState. The checks seek in the document and move its record pointer, so the table is
 * positioned again before anything is written.
 */
#include "jobtools/zulage.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/apossuchz.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "jobtools/barverkaufzeilen.h"
#include "jobtools/markerlines.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/pickers.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The dialog's values; the range lies in the pickers' aposver1/aposver2, which the
// line-number check reads and writes.
struct Zulage {
    // For a new surcharge neupos1 is the line the block goes behind; for an edited one it is the
    // marker's own number. zulohn and zumat are percentages and may be negative.
    double neupos1 = 0, zulohn = 0, zumat = 0;
    // Pair 1 is the text typed by the user, pairs 2 to 4 are the wordings from the master data,
    // pairs 5 and 6 the optional extra lines.
    std::array<std::string, 12> zulagen;  // pair n is zulagen[2n-2], zulagen[2n-1]
    // V puts the optional lines before the marker line, N behind the wordings that follow it.
    std::string zuort = "V";
    std::string eposdf;
    long artlaengex = 40;
    std::string kind;  // the kind word the wordings were last looked up under
};

std::string helpOf(std::size_t n) { return g<DocumentContext>().vwnr[n] + std::string(5, ' '); }
void sayAllowance(std::initializer_list<std::string> lines) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<int>(lines.size()), lines);
}

// The kind word the signs of the two percentages file the wordings under.
std::string kindWord(double material, double wage) {
    // Just the signs count, not the amounts: material 5 with wage 0 gives ZUMAT, material 5 with
    // wage -3 gives MATZULOHNAB. Two zeros give the row of X.
    auto sign = [](double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; };
    const int m = sign(material), w = sign(wage);
    if (m > 0) return w == 0 ? "ZUMAT" : w > 0 ? "ZUSCHLAG" : "MATZULOHNAB";
    if (m < 0) return w < 0 ? "ABSCHLAG" : w == 0 ? "ABMAT" : "LOHNZUMATAB";
    return w > 0 ? "ZULOHN" : w < 0 ? "ABLOHN" : "XXXXXXXXXXXXXX";
}

// Leaving the material field: a new kind of surcharge brings its own three wordings,
// blank where the master has fewer, so no wording of the earlier kind stays behind.
void zuart(Zulage& z) {
    const std::string kind = kindWord(z.zumat, z.zulohn);
    // Going from 5 % to 8 % keeps the kind, so wordings the user has edited by hand survive. The
    // kind starts empty and kindWord never answers an empty word, so the first call always looks
    // up.
    if (kind == z.kind) return;
    z.kind = kind;
    const auto found = markers::wordingsOf(kind, 3);
    for (std::size_t n = 0; n < 3; ++n) {
        const bool have = n < found.size();
        z.zulagen[2 + 2 * n] = xb::padr(have ? found[n].text1 : std::string(), z.artlaengex);
        z.zulagen[3 + 2 * n] = xb::padr(have ? found[n].text2 : std::string(), z.artlaengex);
    }
    dbf::workspace().select(area::DOCUMENT);
}

// MIN2 holds one decimal and at most 999.9.
bool materialFits(double zumat) {
    // Rounded before the comparison, because the rounded value is what gets stored: 999.94 becomes
    // 999.9 and passes, 999.96 becomes 1000.0 and is refused.
    const double stored = xb::round(zumat, 1);
    if (stored >= -99.9 && stored <= 999.9) return true;
    sayAllowance({"Der Materialzuschlag muss zwischen -99,9 und 999,9 % liegen"});
    return false;
}

// An exact seek that moves the record pointer and sets the line-number order. After a hit the
// table stands on that line, which newSurcharge uses to read from it; other callers must go back
// themselves.
bool isLine(dbf::WorkArea& doc, double apos) {
    byLineNumber(doc);
    return doc.seek(xb::Value(apos, 0));
}

// Both ends of the range are lines of the document, the first not after the last.
bool rangeAccepted(dbf::WorkArea& doc) {
    // Equal ends are accepted and mean a range of one line. Existence is tested first, so the
    // order of the two ends is compared just for lines that were found.
    const PickerState& p = g<PickerState>();
    for (double apos : {p.aposver1, p.aposver2})
        if (!isLine(doc, apos)) {
            sayAllowance({"Die Zeile " + wholeNumberRounded(apos) + " gibt es im Dokument nicht,",
                 "bitte erste und letzte zu berechnende Zeile angeben"});
            return false;
        }
    if (p.aposver1 > p.aposver2) {
        sayAllowance({"Die erste zu berechnende Zeile liegt hinter der letzten"});
        return false;
    }
    return true;
}

// The validators answer true even when the number names no line, so the user can leave the field;
// rangeAccepted refuses such a range when the dialog is confirmed.
void rangeFields(ui::GetList& gl, double hz) {
    PickerState& p = g<PickerState>();
    gl.text(9.5, 5, "Erste zu berechnende Zeile");
    gl.get(9.5 + hz, 32, ui::anchor(p.aposver1, "aposver1"), "999999").withValid([&p] {
        apossuchz(p.aposver1, p.aposver1);
        refreshRunning();
        return true;
    });
    gl.text(11, 5, "Letzte zu berechnende Zeile");
    gl.get(11 + hz, 32, ui::anchor(p.aposver2, "aposver2"), "999999").withValid([&p] {
        apossuchz(p.aposver2, p.aposver2);
        refreshRunning();
        return true;
    });
}

// Shared by both dialogs. It ends with the label of the material field, and each builder adds the
// input itself, because leaving it does different things: the new dialog also fetches wordings,
// the edit dialog just checks the value.
void headFields(ui::GetList& gl, Zulage& z, double hz) {
    gl.text(8, 5, "Zeilennummer für die Zulage");
    gl.get(8 + hz, 32, ui::anchor(z.neupos1, "neupos1"), "999999");
    gl.text(8, 50, "Pos.Nr.");
    gl.get(8 + hz, 60, ui::anchor(z.eposdf, "epos"));
    rangeFields(gl, hz);
    gl.text(12.5, 5, "Lohnzuschlag in %");
    gl.get(12.5 + hz, 25, ui::anchor(z.zulohn, "zulohn", 2), "999.99");
    gl.text(12.5, 50, "Materialzuschlag in %");
}

// Runs the dialog until its entries can be written or it is cancelled.
bool runDialog(ui::GetList& (*build)(ui::GetList&, Zulage&), Zulage& z,
               const std::function<bool()>& accepted) {
    DialogState& ds = g<DialogState>();
    // The line browse of the range fields puts its own title and help id up.
    const std::string title = ds.titelzeile, help = ds.wnr;
    // Each pass builds a fresh list over the same Zulage, so after a refusal the dialog reappears
    // with what the user had typed.
    for (;;) {
        ui::GetList gl;
        build(gl, z);
        ds.esca = false;
        // The dialog's own answer decides: a line browse left with Esc inside it still
        // took a line into its field, which the checks below look at.
        const bool ok = ReadGuiPGDN(gl, title);
        // Put back before the checks run, because their messages are shown with the current help
        // id, and before a further pass reuses the title.
        ds.titelzeile = title;
        ds.wnr = help;
        if (!ok) {
            ds.esca = true;
            return false;
        }
        if (accepted()) return true;
    }
}

ui::GetList& newDialog(ui::GetList& gl, Zulage& z) {
    const double hz = g<Workstation>().hz;
    frameTop(gl);
    headFields(gl, z, hz);
    gl.get(12.5 + hz, 75, ui::anchor(z.zumat, "zumat", 2), "999.99").withValid([&z] {
        // The check comes first, so a refused percentage does not replace the wordings.
        if (!materialFits(z.zumat)) return false;
        zuart(z);
        refreshRunning();
        return true;
    });
    gl.text(14, 5, "Eingabetext");
    // The text fields take every entry (`kuerzel` changes nothing).
    gl.get(15.5 + hz, 5, ui::anchor(z.zulagen[0], "zulagen1"));
    gl.get(17 + hz, 5, ui::anchor(z.zulagen[1], "zulagen2"));
    gl.text(18.5, 5, "Zulagentext aus Stammdaten:");
    // Pairs 2 to 4, one text per row from 20 to 27.5 in steps of 1.5.
    for (std::size_t n = 2; n < 8; ++n)
        gl.get(20 + 1.5 * static_cast<double>(n - 2) + hz, 5, ui::anchor(z.zulagen[n], "zulagen" + std::to_string(n + 1)));
    gl.text(29, 5, "Zudordnung für  zusätzliche optionale Textzeilen V/N");
    gl.get(29 + hz, 56, ui::anchor(z.zuort, "zuort"), "!").withValid(oneOf(z.zuort, "VN"));
    for (std::size_t n = 8; n < 12; ++n)
        gl.get(30.5 + 1.5 * static_cast<double>(n - 8) + hz, 5, ui::anchor(z.zulagen[n], "zulagen" + std::to_string(n + 1)));
    frameButtons(gl);
    return gl;
}

// Offers just what the marker line itself holds. The wordings are separate document lines and stay
// as they are, so changing a percentage here fetches no new ones.
ui::GetList& editDialog(ui::GetList& gl, Zulage& z) {
    const double hz = g<Workstation>().hz;
    frameTop(gl);
    gl.text(6, 5, "Bearbeitung der Zulagedaten");
    headFields(gl, z, hz);
    gl.get(12.5 + hz, 75, ui::anchor(z.zumat, "zumat", 2), "999.99").withValid([&z] { return materialFits(z.zumat); });
    gl.text(14, 5, "Eingabetext");
    gl.get(15.5 + hz, 5, ui::anchor(z.zulagen[0], "zulagen1"));
    gl.get(17 + hz, 5, ui::anchor(z.zulagen[1], "zulagen2"));
    gl.text(20, 5, "Die übrigen Zeilen können durch den direkten Aufruf der Textzeilen geändert oder gelöscht werden.");
    frameButtons(gl);
    return gl;
}

// The numbers of a block of `count` lines after `base`: in steps of 2 where they stay
// below the next line, else in steps of 1; none when even those would reach it.
std::optional<std::vector<double>> blockNumbers(dbf::WorkArea& doc, double base, std::size_t count) {
    std::optional<double> next;
    byLineNumber(doc);
    // The soft seek stops at the first line numbered base + 1 or higher; at the end of the table
    // there is no next line and the upper limit alone applies.
    doc.seek(xb::Value(base + 1, 0), true);
    if (!doc.eof()) next = lineNumber(doc, "APOS");
    // With base 100 and 4 lines, a next line at 110 allows 102, 104, 106, 108. A next line at 106
    // rules out 108, so 101 to 104 are taken. A next line at 104 leaves no room, as the top number
    // must stay below it.
    for (double step : {2.0, 1.0}) {
        const double top = base + step * static_cast<double>(count);
        if ((next && top >= *next) || top > markers::kLastLineNumber) continue;
        std::vector<double> numbers;
        for (std::size_t i = 1; i <= count; ++i) numbers.push_back(base + step * static_cast<double>(i));
        return numbers;
    }
    return std::nullopt;
}

// Builds the lines in document order but without numbers. The result has two to seven lines: the
// marker and the closing line are always there, and each of the other five pairs adds one if it is
// not blank.
std::vector<markers::NewLine> surchargeBlock(const Zulage& z, const std::string& teil) {
    const PickerState& p = g<PickerState>();
    std::array<std::string, 12> t = z.zulagen;
    // With no typed text the master pairs move up by one: pair 2 becomes the marker's text, pairs
    // 3 and 4 follow, and the freed last pair is blanked so that its wording does not appear
    // twice. This works on a copy, so calling it again for the same entries gives the same block.
    if (xb::blank(t[0]) && xb::blank(t[1])) {  // the first wording becomes the marker's own text
        for (std::size_t n = 0; n < 6; ++n) t[n] = t[n + 2];
        t[6] = t[7] = std::string();
    }
    auto wording = [&](std::vector<markers::NewLine>& out, std::size_t pair) {
        if (xb::blank(t[2 * pair]) && xb::blank(t[2 * pair + 1])) return;
        out.push_back({{"ARTSCH", xb::Value("TEXTZEILE")}, {"TEIL", xb::Value(teil)}, {"GA", xb::Value("N")},
                       {"ARTTEXT1", xb::Value(t[2 * pair])}, {"ARTTEXT2", xb::Value(t[2 * pair + 1])}});
    };
    std::vector<markers::NewLine> lines;
    if (z.zuort == "V") wording(lines, 4), wording(lines, 5);
    // The marker line keeps the surcharge in ordinary line fields: BPREIS and LOHN hold the first
    // and last line number of the range, MIN the wage percentage, MIN2 the material percentage.
    // editSurcharge reads and writes the same fields, so both places must change together.
    lines.push_back({{"GA", xb::Value("N")},
                     {"TEIL", xb::Value(teil)},
                     {"ARTSCH", xb::Value("ZULAGE")},
                     {"BPREIS", xb::Value(p.aposver1, 2)},
                     {"LOHN", xb::Value(p.aposver2, 2)},
                     {"MIN", xb::Value(z.zulohn, 3)},
                     {"MIN2", xb::Value(xb::round(z.zumat, 1), 1)},
                     {"ARTTEXT1", xb::Value(t[0])},
                     {"ARTTEXT2", xb::Value(t[1])}});
    for (std::size_t pair = 1; pair < 4; ++pair) wording(lines, pair);
    if (z.zuort == "N") wording(lines, 4), wording(lines, 5);
    // A text line without wording closes the block, whatever else was entered.
    lines.push_back({{"ARTSCH", xb::Value("TEXTZEILE")}, {"TEIL", xb::Value(teil)}});
    return lines;
}

// A surcharge already follows the line: directly, or behind its wording lines.
bool surchargeFollows(dbf::WorkArea& doc) {
    const auto here = static_cast<std::uint32_t>(doc.recno());
    // Relies on the line-number order set by zulage. Text lines are stepped over because the
    // optional lines may stand before the marker; a line of another kind ends the search.
    doc.skip();
    while (!doc.eof() && markers::isKeyWord(doc, "TEXTZEILE")) doc.skip();
    const bool follows = !doc.eof() && markers::isKeyWord(doc, "ZULAGE");
    doc.goTo(here);
    return follows;
}

// Checks for an existing surcharge before asking anything, then runs the dialog and writes the
// block behind line neupos1. The record `cursor` is the line the user came from; it receives the
// position number, the new lines do not.
bool newSurcharge(dbf::WorkArea& doc, Zulage& z, std::uint32_t cursor) {
    DialogState& ds = g<DialogState>();
    if (surchargeFollows(doc)) {
        ds.wnr = helpOf(36);
        sayAllowance({"Bestehende Zulage zuerst löschen", "oder Textzeile(n) bzw. Zulagenzeile direkt zur Änderung aufrufen"});
        return false;
    }
    // Both texts of a pair are padded to one width, so the narrower field sets it.
    z.artlaengex = std::min(fieldWidth(doc, "ARTTEXT1"), fieldWidth(doc, "ARTTEXT2"));
    for (std::size_t n = 0; n < 6; ++n) z.zulagen[n] = std::string(static_cast<std::size_t>(z.artlaengex), ' ');
    // The firm's factor becomes a percentage and is the start value for wage and material alike:
    // 1.15 gives 15.00, 1 gives 0. Rounding removes the binary remainder of the subtraction.
    z.zulohn = z.zumat = xb::round(g<FirmSettings>().zufiko * 100 - 100, 2);
    // The range starts at the cursor line, set by zulage, but its end is left for the user to
    // name.
    g<PickerState>().aposver2 = 0;
    g<PickerState>().tsuche = false;
    g<Workstation>().w_rahmtext1 = "Zulage zu definierten Zeilen ermitteln";
    g<Workstation>().w_rahmtext2 = "";
    ds.wnr = helpOf(17);
    ds.titelzeile = "Zulage auf eine Position";

    std::vector<double> numbers;
    const bool ok = runDialog(newDialog, z, [&] {
        if (!rangeAccepted(doc) || !materialFits(z.zumat)) return false;
        // Only the number of lines matters here, and TEIL does not affect it, so an empty one will
        // do. The numbers found are kept for the write below, where the unchanged entries yield
        // the same count.
        const auto n = blockNumbers(doc, z.neupos1, surchargeBlock(z, "").size());
        if (!n) {
            sayAllowance({"Hinter Zeile " + wholeNumberRounded(z.neupos1) + " ist kein Platz für die Zeilen der Zulage,",
                 "bitte eine andere Zeilennummer für die Zulage angeben"});
            return false;
        }
        numbers = *n;
        return true;
    });
    if (!ok) return false;
    // The search for free numbers moved the pointer. The block takes its TEIL from the first line
    // of the range, so the table must stand there before the field is read.
    isLine(doc, g<PickerState>().aposver1);
    const std::string teil = lineText(doc, "TEIL");
    std::vector<markers::NewLine> lines = surchargeBlock(z, teil);
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].push_back({"APOS", xb::Value(numbers[i], 0)});
    return markers::writeBlock(doc, lines, {}, [&] {
        // Goes back explicitly, since the table was last positioned on the range and not on the
        // cursor line.
        doc.goTo(cursor);
        doc.fieldPut("EPOS", xb::Value(z.eposdf));
    });
}

// Expects the table to stand on the marker record. It loads the entries from there and changes
// that one record; the wording lines keep their numbers and texts.
bool editSurcharge(dbf::WorkArea& doc, Zulage& z, std::uint32_t marker) {
    PickerState& p = g<PickerState>();
    z.zulagen[0] = fieldText(doc, "ARTTEXT1");
    z.zulagen[1] = fieldText(doc, "ARTTEXT2");
    z.neupos1 = fieldNumber(doc, "APOS");
    p.aposver1 = fieldNumber(doc, "BPREIS");
    p.aposver2 = fieldNumber(doc, "LOHN");
    z.zulohn = fieldNumber(doc, "MIN");
    z.zumat = fieldNumber(doc, "MIN2");
    g<Workstation>().w_rahmtext1 = "Zulage zu definierten Zeilen ermitteln";
    g<Workstation>().w_rahmtext2 = "";
    const double own = z.neupos1;
    const bool ok = runDialog(editDialog, z, [&] {
        if (!rangeAccepted(doc) || !materialFits(z.zumat)) return false;
        // The marker may keep its own number, which the seek would otherwise find and report as
        // taken. A marker at 110 can move to 115 if no line has that number yet.
        if (z.neupos1 != own && isLine(doc, z.neupos1)) {
            sayAllowance({"Die Zeilennummer " + wholeNumberRounded(z.neupos1) + " trägt bereits eine andere Zeile"});
            return false;
        }
        return true;
    });
    if (!ok) return false;
    // The checks have left the table on some other line; without this step the puts would
    // overwrite that one.
    doc.goTo(marker);
    doc.fieldPut("ARTTEXT1", xb::Value(z.zulagen[0]));
    doc.fieldPut("ARTTEXT2", xb::Value(z.zulagen[1]));
    doc.fieldPut("APOS", xb::Value(z.neupos1, 0));
    doc.fieldPut("EPOS", xb::Value(z.eposdf));
    doc.fieldPut("BPREIS", xb::Value(p.aposver1, 2));
    doc.fieldPut("LOHN", xb::Value(p.aposver2, 2));
    doc.fieldPut("MIN", xb::Value(z.zulohn, 3));
    doc.fieldPut("MIN2", xb::Value(xb::round(z.zumat, 1), 1));
    doc.commit();
    return true;
}

}  // namespace

// Needs an open document table standing on a line; at the end of the table it answers false.
bool zulage() {
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    if (!doc.used() || !imBarverkaufErlaubt("keine Zulage") || doc.eof()) return false;
    byLineNumber(doc);
    Zulage z;
    // Without a running editor the number stays 0. For an existing marker the value is replaced by
    // the marker's own number.
    if (const Vormaske* v = currentEditor()) z.neupos1 = v->neupos1;
    z.eposdf = fieldText(doc, "EPOS");
    g<PickerState>().aposver1 = fieldNumber(doc, "APOS");
    for (auto& t : z.zulagen) t = std::string(static_cast<std::size_t>(fieldWidth(doc, "ARTTEXT1")), ' ');
    const auto cursor = static_cast<std::uint32_t>(doc.recno());
    const bool wrote = markers::isKeyWord(doc, "ZULAGE") ? editSurcharge(doc, z, cursor) : newSurcharge(doc, z, cursor);
    dbf::workspace().select(area::DOCUMENT);
    // After a refusal or a cancel the table returns to the user's line; after a write it stays
    // where the writing left it.
    if (!wrote) doc.goTo(cursor);
    return wrote;
}

}  // namespace veq
