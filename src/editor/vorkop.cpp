/*
 * Copies a range of document lines in two passes: the source lines are first read into memory,
 * then appended under new numbers. vorkop collects the range, first new number, step, title and
 * group choice in a dialog and hands them to copyLines, which can also be called without it.
 * Surcharge lines are adjusted last, when the old and new number of every copied line is known.
 */
#include "editor/vorkop.h"

#include <map>

#include "common/dialogkit.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "lookup/apossuch.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/pickers.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

// The fields a copy carries over, where the table has them; its prices go with their
// price unit (copiedLinePrices).
constexpr const char* carried[] = {"ARTSCH", "ARTTEXT1", "ARTTEXT2", "LIEFERER", "MENGE",  "ME",      "MIN",
                                   "MIN2",   "LOHN",     "PMIN",     "LPREIS",   "KF",     "BILD",    "BILDTEXT",
                                   "WAEHRUNG", "DATUM",  "SPREIS",   "SPREISBIS"};

// One source line held in memory: the field values to write unchanged, plus the key, kind and
// number that decide the copy's own kind and numbering.
struct Image {
    std::vector<std::pair<std::string, xb::Value>> values;
    std::string artsch, ga;
    double apos = 0;
};

// With "J" a head line becomes "G" and every other line "J". Otherwise the kind is kept, except
// that "R" in either case and a blank kind become "N".
std::string copiedKind(const Image& l, const std::string& gruppe) {
    if (gruppe == "J") return xb::eq(xb::rtrim(l.artsch), "GRUPPENARTIKEL") ? "G" : "J";
    const std::string ga = xb::upper(l.ga);
    return ga == "R" || xb::alltrim(ga).empty() ? "N" : l.ga;  // one balancing line per document
}

}  // namespace

std::size_t copyLines(const LineRange& r, const std::string& teil, const std::string& gruppe) {
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    std::vector<Image> images;
    // All lines are read before the first append. Appending moves the cursor, and new numbers
    // could fall into the range being copied.
    for (std::uint32_t rec : rangeRecords(doc, r, true)) {
        doc.goTo(rec);
        Image& im = images.emplace_back();
        for (const char* f : carried)
            if (doc.hasField(f)) im.values.emplace_back(f, doc.fieldGet(f));
        for (auto& price : copiedLinePrices(doc, doc)) im.values.push_back(std::move(price));
        im.artsch = fieldText(doc, "ARTSCH");
        im.ga = fieldText(doc, "GA");
        im.apos = fieldNumber(doc, "APOS");
    }
    // Checked before anything is written, so a refusal leaves the document as it was.
    if (!numbersFit(r, images.size())) return 0;
    std::map<double, double> renumbered;
    std::vector<std::uint32_t> surcharges;
    double apos = r.aposneu;
    for (const Image& im : images) {
        doc.appendBlank();
        doc.fieldPut("APOS", xb::Value(apos, 0));
        doc.fieldPut("TEIL", xb::Value(teil));
        for (const auto& [f, v] : im.values) doc.fieldPut(f, v);
        doc.fieldPut("GA", xb::Value(copiedKind(im, gruppe)));
        renumbered.emplace(im.apos, apos);
        // Tested on the new record, so it has to come after the copied fields are in place.
        if (isSurcharge(doc)) surcharges.push_back(static_cast<std::uint32_t>(doc.recno()));
        apos += r.step;
    }
    // Waits for the finished map, since a surcharge may stand before a line it has to be matched
    // with.
    for (std::uint32_t rec : surcharges) followSurcharge(doc, rec, renumbered);
    doc.commit();
    byLineNumber(doc);
    // Leaves the cursor on the first copied line.
    doc.seek(xb::Value(r.aposneu, 0));
    return images.size();
}

void vorkop() {
    Vormaske* v = currentEditor();
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    if (!v || !doc.used()) return;
    startRange(doc);
    PickerState& p = g<PickerState>();
    // The step proposed in the dialog; it reaches copyLines as the range's step.
    double neupos2 = 10;
    // The title and group choice are edited in the editor's own fields, so these starting values
    // replace what was there even if the dialog is cancelled.
    v->teildf = "   ";
    v->gadf = "N";
    DialogState& ds = g<DialogState>();
    ds.wnr = g<DocumentContext>().vwnr[6];
    ds.titelzeile = "Arbeitszeilen kopieren";
    const double hz = g<Workstation>().hz;
    const double col = 40;
    ui::GetList gl;
    frameTop(gl);
    const double row = rangeFields(gl,
                                   {"Erste zu kopierende Zeile", "Letzte zu kopierende Zeile",
                                    "Erste neue Zeilennummer", "Schrittweite der neuen Zeile"},
                                   col, neupos2, [&p] { apossuch2(p.aposver1, p.aposver1); });
    gl.text(row, 5, "Titel der neuen Zeilen");
    gl.get(row + hz, col, ui::anchor(v->teildf, "teildf"));
    gl.text(row + 1.5, 5, "Gruppenartikel J/N");
    gl.get(row + 1.5 + hz, col, ui::anchor(v->gadf, "gadf"), "!").withValid(oneOf(v->gadf, "JN"));
    frameButtons(gl);
    if (!ReadGui(gl, ds.titelzeile)) return;
    // The number of copied lines is not used here, so a range whose new numbers do not fit ends
    // without a copy and without a message from this function.
    copyLines({p.aposver1, p.aposver2, p.aposneu, neupos2}, v->teildf, v->gadf);
}

}  // namespace veq
