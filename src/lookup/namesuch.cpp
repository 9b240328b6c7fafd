/*
 * Turns a typed fitter code into the fitter's code and full name, asking through a browse when the
 * code is unknown. namesuch1 first lets entries pass that are to stay as typed, then seeks the
 * code and calls namewahl only if the seek fails. Both work on the current work area, so
 * fitterTable has to select it first. The chosen fitter is simply the record the table stands on
 * afterwards.
 */
#include "lookup/namesuch.h"

#include <memory>

#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "lookup/pickerservices.h"
#include "lookup/pickwindow.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/pickers.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/text.h"

namespace veq {

namespace {

bool fitterTable() {
    dbf::WorkArea& a = selectArea(area::MONTNAME);
    if (a.used()) return true;
    return netopen("MONTNAME", "S", 1, g<Network>().netdf, g<Folders>().montpfad, {"MONTNAME"});
}

// Reads the whole table until a name matches and so moves it; the caller must restore the place.
// `entry` has to come trimmed and in upper case, as the names are compared in that form.
bool someFamilyNameIs(dbf::WorkArea& fitters, const std::string& entry) {
    for (fitters.goTop(); !fitters.eof(); fitters.skip(1))
        if (xb::upper(xb::alltrim(fieldText(fitters, "NAME"))) == entry) return true;
    return false;
}

}  // namespace

bool namewahl() {
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    Workstation& ws = g<Workstation>();
    const std::string heading = "Auswahl der Monteurkürzel";
    s.suchstring = std::string();
    s.browsetitel = d.titelzeile = heading + "    ";
    d.wnr = "S3005   ";
    dbf::WorkArea& fitters = dbf::workspace().current();
    g<PickerState>().calias1 = fitters.alias();
    ws.fa = ws.fa1 - 1;

    PickWindow w;
    w.texts = {{2, 5, heading},
               {ws.wrow, 2, "Alle Cursorfunktionen sind verwendbar - auswählen mit ENTER  -  ESC = Ende"},
               {1, 2, s.browsetitel, true, true},
               {1, 150, d.wnr, true, false},
               {2, 2, heading + fitters.alias() + "   ", true, true}};
    w.source = pickSource(
        fitters, {{"Monteurkürzel    ", "MONTNAME", 5}, {"Familienname ", "NAME", 20}, {"Vorname ", "VORNAME", 15}});
    w.rows = ws.wrow - 6.5;
    w.extraWidth = 40;
    w.buttonRow = ws.wrow - 2.5;
    // Buttons stand at 0, one step and two steps; with button1 = 10 and hv = 2 that is 0, 12 and
    // 24.
    const double step = ws.button1 + ws.hv;
    w.buttons = {okButton(), cancelButton(), helpButton()};
    for (std::size_t k = 0; k < w.buttons.size(); ++k) w.buttons[k].col = step * static_cast<double>(k);
    w.marginRow = ws.wrow + ws.fa;
    w.hotKeys = {helpKey()};
    w.handler = pickerServices().MyHandlerVt;
    d.lStatus = runPickWindow(w, d.titelzeile);
    return d.lStatus;
}

void namesuch1(std::string_view p_monteurdf, FitterFields& f) {
    const std::string entry = xb::upper(xb::alltrim(p_monteurdf));
    if (entry == "999") return;
    KeepSelected keep;
    if (!fitterTable()) return;
    dbf::WorkArea& fitters = dbf::workspace().current();
    TablePlace before(fitters);
    // A code has at most five characters, so a longer entry is kept without reading the table.
    if (xb::len(entry) > 5 || someFamilyNameIs(fitters, entry)) {
        before.restore();
        return;
    }
    // The key is filled up to five characters: "ab" is sought as "AB" and three blanks. namewahl
    // runs only when that finds nothing.
    if (!fitters.seek(xb::Value(xb::padr(xb::upper(std::string(p_monteurdf)), 5)), true) && !namewahl()) {
        // Set on a cancel and not cleared elsewhere in this function, so an earlier value survives
        // a successful lookup.
        g<DialogState>().esca = true;
        before.restore();
        return;
    }
    // Direct hit and browse meet here, both with the fitter as current record.
    f.monteurdf = fieldText(fitters, "MONTNAME");
    f.montnamedf = xb::alltrim(fieldText(fitters, "NAME")) + " " + xb::alltrim(fieldText(fitters, "VORNAME"));
}

}  // namespace veq
