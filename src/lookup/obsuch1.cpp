#include "lookup/obsuch1.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "lookup/pickwindow.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/pickers.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string kundeAlsText(double persnr) { return xb::alltrim(xb::str(persnr, 10, 0)); }

}  // namespace

void obwahl() {
    PickerState& p = g<PickerState>();
    DialogState& ds = g<DialogState>();
    dbf::WorkArea& objekte = selectArea(area::KDOBJEKT);
    objekte.setOrder(1);
    objekte.goTop();
    objekte.seek(xb::Value(p.persnrstr), true);
    ds.titelzeile = "Auswahl des KD-Objekts";
    ds.wnr = "H2909";
    PickWindow w;
    pickHeading(w, "Auswahl des KD-Objekts", 2, 150, "", true);
    w.source = pickSource(objekte, {{"KD-Nr./Ob.nr.", "OBNR", 9},
                                    {"Objektkurzname", "KURZNAME", 15},
                                    {"Objektbezeichnung", "OBBEZ", 20},
                                    {"Objektort", "OBORT", 20},
                                    {"Wart.dat", "WARTDAT", 8}});
    w.buttons = {okButton(), cancelButton(), helpButton()};
    w.hotKeys = {helpKey()};
    if (!runPickWindow(w, ds.titelzeile)) ds.esca = true;
    if (objekte.eof()) return;
    const std::string obnr = xb::rtrim(fieldText(objekte, "OBNR"));
    g<Session>().persnrdf = xb::val(xb::left(obnr, 5)).value;
    p.obnrdf = xb::right(obnr, 3);
}

bool obsuch1() {
    PickerState& p = g<PickerState>();
    if (p.obnrdf == "999") return true;
    const KeepSelected keep;
    dbf::WorkArea& kunden = selectArea(area::PERSDAT);
    if (kunden.used()) {
        kunden.setOrder(1);
        kunden.seek(xb::Value(g<Session>().persnrdf, 0));
    }
    dbf::WorkArea& objekte = selectArea(area::KDOBJEKT);
    if (!objekte.used()) return true;
    p.persnrstr = kundeAlsText(g<Session>().persnrdf);
    objekte.setOrder(1);
    if (objekte.seek(xb::Value(p.persnrstr + p.obnrdf))) return true;
    if (!objekte.seek(xb::Value(p.persnrstr), true) ||
        xb::alltrim(fieldText(objekte, "PERSNR")) != p.persnrstr) {
        g<DialogState>().wnr = "H2908";
        nbox(g<Messages>().wz, "H2908", 1, {"Kein Objekt für diesen Auftrag vorhanden"});
        g<DialogState>().esca = true;
        return true;
    }
    obwahl();
    if (objekte.eof()) return true;
    p.objektname = xb::alltrim(fieldText(objekte, "OBBEZ")) + " " + fieldText(objekte, "OBADR1");
    if (kunden.used()) kunden.seek(xb::Value(xb::val(xb::left(fieldText(objekte, "OBNR"), 5)).value, 0));
    return true;
}

}  // namespace veq
