/*
 * Lets the user pick a discount group or a calculation group and hands back its code and factor.
 * Both pickers run through one function that prepares the shared dialog and search state, shows
 * the window and judges the result; they differ in table, columns, help id, action for a new group
 * and key handler. The choice is the record under the cursor, so the callers read code and factor
 * from the table afterwards. The button for a new group can end the window itself once the new
 * record is found.
 */
#include "lookup/groupwahl.h"

#include "common/help.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "lookup/perssuches.h"
#include "lookup/pickwindow.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/lookup.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// The search box over the picker's table; a box cancelled there is no cancel of the
// picker: its own ending decides.
void searchHere(ui::Dialog& d) {
    const bool before = g<DialogState>().esca;
    perssuches();
    g<DialogState>().esca = before;
    d.redraw();
}

// Holds what differs between the two pickers. `columns` only refers to the list written in the
// call, so a picker must not be kept beyond that call.
struct GroupPicker {
    int area;
    const char* helpId;
    std::string heading;
    std::initializer_list<PickColumn> columns;
    const char* newAction;
    ui::KeyHandler handler;
};

// `typed` is not searched for here; it serves as the proposed code for a new group.
bool pickGroup(const GroupPicker& p, std::string_view typed) {
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    dbf::WorkArea& groups = dbf::workspace().select(p.area);
    s.browsetitel = p.heading;
    // The search fields are shared, so they are reset before the window can open the search box.
    s.suchstring = std::string();
    g<LookupState>().suchorder = 1;
    s.stype = "C";
    d.esca = false;
    d.wnr = d.wnr9 = p.helpId;
    w.fa = w.fa1 - 1;
    g<FrameState>().wrow1 = w.wrow - 6;

    PickWindow win;
    win.texts.push_back({1, 3, s.browsetitel, true, true});
    win.texts.push_back({1, 90, p.helpId, true, false});
    win.source = pickSource(groups, p.columns);
    win.rows = g<FrameState>().wrow1;
    win.marginRow = w.wrow + w.fa;
    win.buttons = {okButton(), cancelButton(), {"S Suche", searchHere, std::nullopt}, helpButton(),
                   newGroupButton(p.newAction, std::string(typed), p.area)};
    win.hotKeys = {helpKey()};
    win.handler = p.handler;
    const bool ok = runPickWindow(win, d.titelzeile);
    // A search or a new group may have selected another area; the picker's area is current again
    // on every way out.
    dbf::workspace().select(p.area);
    // Nothing under the cursor (an empty table, or past the last group) is no choice.
    const bool chosen = ok && !groups.eof();
    d.esca = !chosen;
    return chosen;
}

}  // namespace

// The cases compare the whole key code, so a function key whose low byte equals a letter does not
// match. E does no more than redraw the list.
int MyHandlerRGWahl(const ui::Event& e, ui::Dialog& d, ui::Item*) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    switch (e.mp1) {
    case ui::key::Enter: return ui::Confirmed;
    case ui::key::Esc: return ui::Cancelled;
    case 'E':
    case 'e': d.redraw(); return ui::Swallow;
    case 'S':
    case 's': searchHere(d); return ui::Swallow;
    default: return ui::Default;
    }
}

// Runs the action for a new group with the typed code as its proposal. If the group was created
// and is found, the window ends as confirmed with the cursor on it; otherwise the picker stays
// open.
PickButton newGroupButton(const char* action, std::string typed, int groupArea) {
    return {"~Neu",
            [action, typed = std::move(typed), groupArea](ui::Dialog& d) {
                LookupState& l = g<LookupState>();
                const DialogState saved = g<DialogState>();
                l.neucode = typed;
                // Cleared first, so that a group created earlier is not taken for a success when
                // the action is not available or creates nothing.
                l.neuangelegt = false;
                if (available(action)) callAction(action);
                // The record dialog had help id and title of its own; the picker's come back.
                g<DialogState>().wnr = saved.wnr;
                g<DialogState>().wnr9 = saved.wnr9;
                g<DialogState>().titelzeile = saved.titelzeile;
                // A cancel in the record dialog is no cancel of the picker.
                g<DialogState>().esca = false;
                dbf::WorkArea& groups = dbf::workspace().select(groupArea);
                // Seeks `neucode` as it stands after the action, so a code changed there is found.
                // The flag is tested first: when nothing was created, no seek moves the cursor.
                if (l.neuangelegt && groups.seek(xb::Value(l.neucode))) {
                    d.end(ui::Confirmed);
                    return;
                }
                d.redraw();
            },
            std::nullopt};
}

// On a cancel both outputs keep their values. The table is not positioned on `typed`.
bool rgwahl(std::string& rgdf, double& rgsatzdf, std::string_view typed) {
    const bool chosen = pickGroup({area::RG,
                                   "H0307",
                                   "Auswahl der Rabattgruppe",
                                   {{"Rabattgruppe", "RG", 8},
                                    {"Rabattgruppenbezeichnung", "RGBEZ", 40},
                                    {"Rabattgruppenfaktor", "RGSATZ", 0},
                                    {"Datum", "DATUM", 8}},
                                   "rgneu",
                                   MyHandlerRGWahl},
                                  typed);
    if (!chosen) return false;
    const dbf::WorkArea& rg = dbf::workspace().area(area::RG);
    // The code comes back with exactly six characters: "AB" gets four blanks.
    rgdf = xb::padr(fieldText(rg, "RG"), 6);
    rgsatzdf = fieldNumber(rg, "RGSATZ");
    return true;
}

// Unlike the discount group picker it seeks the typed code first. The result of the seek is not
// tested, since the picker opens in either case.
bool kgwahl(std::string& kgdf, double& kgsatzdf, std::string_view typed) {
    dbf::WorkArea& kg = dbf::workspace().select(area::KG);
    kg.seek(xb::Value(std::string(typed)), true);
    const bool chosen = pickGroup({area::KG,
                                   "H0303",
                                   "Auswahl der Kalkulationsgruppe",
                                   {{"Kalk.gruppe", "KG", 8},
                                    {"Kalkulationsgruppenbezeichnung", "KGBEZ", 40},
                                    {"Kalk.faktor", "KGSATZ", 0},
                                    {"Datum", "DATUM", 8}},
                                   "kgneu",
                                   enterOrEsc},
                                  typed);
    if (!chosen) return false;
    // `kg` refers to the table the picker moved, so it now stands on the chosen group.
    kgdf = xb::padr(fieldText(kg, "KG"), 6);
    kgsatzdf = fieldNumber(kg, "KGSATZ");
    return true;
}

}  // namespace veq
