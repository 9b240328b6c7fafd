#include "lookup/apossuch.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "lookup/pickwindow.h"
#include "lookup/suchdb.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/pickers.h"

namespace veq {

namespace {

constexpr double kLastLine = 999990;

// The document's place when the picker started, taken again after a cancelled browse.
struct Place : TablePlace {
    Place() : TablePlace(dbf::workspace().current()) {}
};

// The browse from `from`; true when a line was taken. A cancel leaves the document
// where the picker found it.
bool browseFrom(Place& place, double from, bool always) {
    g<PickerState>().tsuche = always;
    const LineChoice choice = suchdb(from, place.area().number());
    g<PickerState>().tsuche = false;
    if (choice.taken()) return true;
    place.restore();
    return false;
}

void tooLarge() {
    Messages& m = g<Messages>();
    m.msg1 = "Zeilennummer zu groß - keine Verarbeitung möglich";
    g<DialogState>().wnr = "H9003";
    nbox(m.wz, "H9003", 1, {m.msg1});
    g<DialogState>().esca = true;
}

double line(const dbf::WorkArea& doc) { return fieldNumber(doc, "APOS"); }

// The first line taken becomes `temp`; the last-line field starts from the line after it.
void keepFirst(dbf::WorkArea& doc, double taken, double& field) {
    PickerState& p = g<PickerState>();
    field = taken;
    p.temp = taken;
    doc.skip(1);
    p.aposver2 = doc.eof() ? 0 : line(doc);
    doc.skip(-1);
}

}  // namespace

void apossuch(double fu_aposdf, double& field) {
    PickerState& p = g<PickerState>();
    p.tsuche = false;
    Place place;
    dbf::WorkArea& doc = place.area();
    doc.goTop();
    if (doc.eof()) return;
    const bool found = doc.seek(xb::Value(fu_aposdf, 0), false);
    if ((found && fu_aposdf != 0) || fu_aposdf == 100) {
        p.aposver2 = line(doc) + 1;
        p.temp = line(doc);
        return;
    }
    if (!browseFrom(place, fu_aposdf, false)) return;
    if (fu_aposdf > kLastLine) {
        tooLarge();
        return;
    }
    field = line(doc);
    p.aposver2 = field + 1;
    p.temp = field;
}

std::optional<double> apossuch2(double apossuche, double& field) {
    Place place;
    dbf::WorkArea& doc = place.area();
    const bool found = doc.seek(xb::Value(apossuche, 0), true);
    if ((!found || apossuche == 0) && !browseFrom(place, apossuche, false)) return std::nullopt;
    const double taken = line(doc);
    selectArea(area::DOCUMENT);
    keepFirst(doc, taken, field);
    return taken;
}

std::optional<double> apossuch2a(double& field) {
    Place place;
    dbf::WorkArea& doc = place.area();
    doc.seek(xb::Value(g<PickerState>().temp, 0), true);
    if (!browseFrom(place, g<PickerState>().temp, true)) return std::nullopt;
    field = line(doc);
    g<PickerState>().aposneu = field + 10;
    selectArea(area::DOCUMENT);
    return field;
}

void apossuch3() {
    PickerState& p = g<PickerState>();
    p.tsuche = false;
    Place place;
    dbf::WorkArea& doc = place.area();
    doc.seek(xb::Value(p.aposneu, 0), true);
    if (p.aposneu != 0) return;
    if (!browseFrom(place, p.aposver2 + 2, false)) return;
    if (p.aposneu > kLastLine) {
        tooLarge();
        return;
    }
    p.aposneu = line(doc) + 2;
}

}  // namespace veq
