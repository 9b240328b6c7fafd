#include "lookup/wgsuche.h"

#include <memory>

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "lookup/groupwahl.h"
#include "lookup/pickerservices.h"
#include "lookup/pickwindow.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

dbf::WorkArea& groups() { return selectArea(area::WG); }

std::string groupKey(const dbf::WorkArea& wg) { return fieldText(wg, "WG"); }

// The browse from `from`; a cancel puts the group table back where the resolver found it.
bool choose(TablePlace& place, std::string_view from) {
    if (wgwahl(from)) return true;
    place.restore();
    return false;
}

void refuseOtherSupplier(const dbf::WorkArea& wg, const std::string& lieferdf) {
    Messages& m = g<Messages>();
    m.msg1 = "Die Warengruppe " + xb::rtrim(groupKey(wg)) + " gehört zum Lieferer " + fieldText(wg, "LIEFERER");
    m.msg2 = "und nicht zum Lieferer " + lieferdf + " des Artikels";
    g<DialogState>().wnr = "H0011";
    nbox(m.wz, "H0011", 2, {m.msg1, m.msg2});
    g<DialogState>().esca = true;
}

}  // namespace

bool wgwahl(std::string_view swgdf) {
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    ui::clearTypeAhead();
    dbf::WorkArea& wg = dbf::workspace().current();
    wg.seek(xb::Value(std::string(swgdf)), true);
    s.suchstring = std::string();
    d.wnr = d.wnr9 = "H0011    ";
    s.browsetitel = "Auswahl der Warengruppe aus der Warengruppendatei\u00a0\u00a0\u00a0\u00a0";
    d.esca = false;
    g<FrameState>().wrow1 = g<Workstation>().wrow - 6;
    s.stype = "C";
    g<Workstation>().fa = g<Workstation>().fa1 - 1;
    g<FrameState>().ctitle = "Auswahl der Warengruppe für diese Eingabe";

    PickWindow w;
    pickHeading(w, s.browsetitel, 3, 60, "", true);
    w.source = pickSource(wg, {{"Warengruppe", "WG", 5},
                               {"Warengruppenbezeichnung  ", "WGBEZ", 40},
                               {"LI", "LIEFERER", 2},
                               {"Datum", "DATUM", 8}});
    w.rows = g<FrameState>().wrow1;
    w.marginRow = g<Workstation>().wrow + g<Workstation>().fa;
    w.buttons = {okButton(), cancelButton(), searchButton(), helpButton(),
                 newGroupButton("wgneu", std::string(swgdf), area::WG)};
    w.hotKeys = {helpKey()};
    w.handler = pickerServices().MyHandler;
    // Nothing under the cursor (an empty table) is no choice.
    const bool ok = runPickWindow(w, g<FrameState>().ctitle) && !dbf::workspace().area(area::WG).eof();
    d.esca = !ok;
    return ok;
}

void wgsuche(GroupFields& f) {
    KeepSelected keep;
    dbf::WorkArea& wg = groups();
    TablePlace place(wg);
    const std::string wanted = f.lieferdf + xb::alltrim(f.wgdf);
    const bool found = wg.seek(xb::Value(wanted), false);
    if (!found || xb::blank(f.wgdf)) {
        if (!choose(place, wanted)) return;
        if (!xb::eq(fieldText(wg, "LIEFERER"), f.lieferdf)) {
            refuseOtherSupplier(wg, f.lieferdf);
            place.restore();
            return;
        }
    }
    f.wgdf = xb::substr(groupKey(wg), 3, 3);
    f.wgbezdf = fieldText(wg, "WGBEZ");
}

void wgsuche1(GroupFields& f) {
    KeepSelected keep;
    dbf::WorkArea& wg = groups();
    TablePlace place(wg);
    const bool found = wg.seek(xb::Value(f.wgdfs), false);
    if (xb::blank(f.wgdfs) || xb::blank(xb::substr(f.wgdfs, 3, 3))) {
        if (!choose(place, f.wgdfs)) return;
    } else if (!found) {
        return;  // a new group
    }
    f.wgdfs = groupKey(wg);
    f.wgbezdf = fieldText(wg, "WGBEZ");
}

std::optional<std::string> wgsuche2(std::string_view wgdfs, std::string_view wgvar, GroupFields& f) {
    KeepSelected keep;
    dbf::WorkArea& wg = groups();
    TablePlace place(wg);
    const std::string typed(wgdfs);
    if (wg.seek(xb::Value(typed), true)) return std::nullopt;
    const std::string code = xb::alltrim(typed);
    if (xb::len(code) == 2) {
        if (wg.seek(xb::Value(code), true)) return std::nullopt;
    }
    if (!choose(place, typed)) return std::nullopt;
    const std::string chosen = groupKey(wg);
    f.wgbezdf = fieldText(wg, "WGBEZ");
    (wgvar == "1" ? f.wgdf1 : f.wgdf2) = chosen;
    return chosen;
}

bool wgsuche3(std::string_view wgdfs, GroupFields& f) {
    if (!g<DialogState>().lStatus) {
        g<DialogState>().esca = true;
        return false;
    }
    KeepSelected keep;
    dbf::WorkArea& wg = groups();
    TablePlace place(wg);
    const std::string typed(wgdfs);
    if (!typed.empty() && typed[0] == 'A' && xb::rtrim(typed) == "A") {
        f.wgdf1 = std::string(5, ' ');
        return true;
    }
    if (xb::len(xb::rtrim(typed)) == 2) return true;
    const bool found = wg.seek(xb::Value(typed), true);
    if ((!found || xb::blank(typed)) && !choose(place, typed)) return true;
    f.wgdf1 = groupKey(wg);
    f.wgbezdf = fieldText(wg, "WGBEZ");
    return true;
}

}  // namespace veq
