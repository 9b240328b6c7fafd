#include "editor/vorver.h"

#include <map>
#include <vector>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/lockedchange.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/aufmass.h"
#include "editor/linefields.h"
#include "lookup/apossuch.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/pickers.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Lines whose quantity comes from measurement lines, with or without a picture.
bool measured(const std::string& m) { return m == "A" || m == "X"; }

}  // namespace

bool aufmasspruef(const std::map<double, double>& renumbered) {
    if (renumbered.empty()) return true;
    const KeepSelected keep;
    if (!amassex()) return false;
    dbf::WorkArea& mass = dbf::workspace().select(area::MEASUREMENT);
    std::map<std::uint32_t, std::string> changes;  // record, its new line number
    for (mass.goTop(); !mass.eof(); mass.skip()) {
        const std::string old = xb::alltrim(fieldText(mass, "APOS"));
        for (const auto& [from, to] : renumbered)
            if (old == wholeNumberRounded(from)) changes.emplace(static_cast<std::uint32_t>(mass.recno()), wholeNumberRounded(to));
    }
    std::vector<std::uint32_t> records;
    for (const auto& change : changes) records.push_back(change.first);
    // The measurement lines of a renumbered document as one change: all renumbered or none.
    changeLockedRecords(mass, records, {}, [&](const std::vector<std::uint32_t>& held) {
        for (std::uint32_t rec : held) {
            mass.goTo(rec);
            mass.fieldPut("APOS", xb::Value(changes.at(rec)));
        }
    });
    return true;
}

std::size_t moveLines(const LineRange& r) {
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    const std::vector<std::uint32_t> records = rangeRecords(doc, r, false);
    if (!numbersFit(r, records.size())) return 0;
    std::map<double, double> renumbered, measuredLines;
    double apos = r.aposneu;
    std::vector<std::pair<std::uint32_t, double>> moves;
    for (std::uint32_t rec : records) {
        doc.goTo(rec);
        const double old = fieldNumber(doc, "APOS");
        renumbered.emplace(old, apos);
        if (measured(lineText(doc, "M"))) measuredLines.emplace(old, apos);
        moves.emplace_back(rec, apos);
        apos += r.step;
    }
    aufmasspruef(measuredLines);
    dbf::workspace().select(area::DOCUMENT);
    for (const auto& [rec, to] : moves) {
        doc.goTo(rec);
        doc.fieldPut("APOS", xb::Value(to, 0));
    }
    std::vector<std::uint32_t> surcharges;
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (isSurcharge(doc)) surcharges.push_back(static_cast<std::uint32_t>(doc.recno()));
    for (std::uint32_t rec : surcharges) followSurcharge(doc, rec, renumbered);
    doc.commit();
    byLineNumber(doc);
    doc.seek(xb::Value(r.aposneu, 0));
    return moves.size();
}

void vorver() {
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    if (!doc.used()) return;
    startRange(doc);
    PickerState& p = g<PickerState>();
    double neupos2 = 10;
    DialogState& ds = g<DialogState>();
    ds.wnr = g<DocumentContext>().vwnr[5];
    ds.titelzeile = "Arbeitspositionen verschieben";
    ui::GetList gl;
    frameTop(gl);
    rangeFields(gl,
                {"Erste zu verschiebende Position", "Letzte zu verschiebende Position", "Erste neue Positionsnummer",
                 "Schrittweite der neuen Position"},
                35, neupos2, [&p] {
                    const double typed = p.aposver1;
                    apossuch(typed, p.aposver1);
                    // The line picked in the browse is the one moved, not the number typed.
                    if (!g<DialogState>().esca && p.temp != 0) p.aposver1 = p.temp;
                });
    frameButtons(gl);
    const bool ok = ReadGui1(gl, ds.titelzeile);
    if (!ok || ds.esca) {
        ds.esca = false;
        return;
    }
    moveLines({p.aposver1, p.aposver2, p.aposneu, neupos2});
}

}  // namespace veq
