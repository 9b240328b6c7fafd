/*
 * Runs a full-text search for addresses by one or two terms and lets the user pick a hit. The
 * terms go to pvolltext, whose hits are read from the PTEMP work area. An empty or closed PTEMP
 * ends in a message with the master area selected, otherwise a pick window opens over it. The
 * chosen PERSNR is left in Session as a number and in LookupState as text, and DialogState::esca
 * tells whether the search ended without a choice.
 */
#include <string>

#include "common/nbox.h"
#include "data/myhandler.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/pickwindow.h"
#include "lookup/xfsuche.h"
#include "masters/personwords.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/lookup.h"
#include "state/network.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Asks the terms until the first one is given; false when the dialog was left.
bool askTerms(std::string& suche1, std::string& suche2) {
    DialogState& ds = g<DialogState>();
    const Workstation& w = g<Workstation>();
    ds.titelzeile = "Eingabe des/der Suchbegriffe    ";
    while (xb::alltrim(suche1).empty()) {
        // Both terms start each round as 30 blanks, the width of their input pictures. A second
        // term typed without a first one is therefore lost, and the dialog comes up again.
        suche1 = suche2 = std::string(30, ' ');
        ui::GetList gl;
        gl.text(8, 100, "H0003    ");
        gl.text(12, 5, "Suchbegriff 1  ");
        gl.get(12 + w.hz, 30, ui::anchor(suche1, "suche1"), std::string(30, 'X')).withValid([] {
            umlautkorrekt(1);
            return true;
        });
        gl.text(13.5, 5, "Suchbegriff 2  ");
        gl.get(13.5 + w.hz, 30, ui::anchor(suche2, "suche2"), std::string(30, 'X')).withValid([] {
            umlautkorrekt(2);
            return true;
        });
        if (!ReadGui1(gl, ds.titelzeile)) return false;
    }
    return true;
}

std::string countLine(std::uint32_t shown, std::uint32_t hits) {
    std::string line = "Anzahl der Sätze:      " + std::to_string(shown);
    // The hits past the limit are not in the list: the count says so.
    if (hits > shown && hits >= kHitLimit - 1) line += " von " + std::to_string(hits) + " Treffern";
    return line;
}

}  // namespace

// False comes back just when the pick window was left without a choice. Leaving the term dialog
// and finding nothing both return true, so a caller can't take true for a chosen address; after an
// empty search esca is set as well.
bool pvollsuch(const std::string& pdatart) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    const Workstation& w = g<Workstation>();
    ds.esca = false;
    std::string suche1(30, ' '), suche2(30, ' ');
    if (!askTerms(suche1, suche2)) return true;

    const std::uint32_t hits = pvolltext(pdatart, suche1, suche2);
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& result = ws.area(area::PTEMP);
    // PTEMP may not be open after the search, and recCount is asked only when it is. A closed
    // table counts as no hits, so everything below the next block can rely on an open table with
    // at least one record.
    const std::uint32_t shown = result.used() ? result.recCount() : 0;
    g<Network>().artzahl = shown;
    if (shown == 0) {
        const std::string title = pdatart == "L" ? "Liefererauswahl  " : "Kundenauswahl  ";
        // The search ends here without a list, so the master table matching pdatart becomes the
        // selected area: "L" gives LIEFDAT, any other value PERSDAT. With hits, PTEMP stays
        // selected instead.
        ws.select(pdatart == "L" ? area::LIEFDAT : area::PERSDAT);
        s.browsetitel = ds.titelzeile = g<FrameState>().ctitle = title;
        nbox(g<Messages>().wz, "H0003", 2, {"Keine Adresse gefunden"});
        ds.esca = true;
        return true;
    }
    ws.select(area::PTEMP);
    result.setOrder(1);
    result.goTop();
    ds.wnr = "H0004      ";
    g<FrameState>().ctitle.clear();

    PickWindow win;
    win.texts.push_back({1, 2, s.browsetitel, true, true});
    win.texts.push_back({1, 120, ds.wnr + "   ", true, false});
    win.texts.push_back({1, 150, countLine(shown, hits), true, false});
    win.source = pickSource(result, {{"Kundennr", "PERSNR", 5},
                                     {"Kurzname", "KURZNAME", 15},
                                     {"Name", "NAME", 15},
                                     {"Vorname", "VORNAME", 15},
                                     {"PLZ", "PLZ", 5},
                                     {"Ort", "ORT", 15},
                                     {"Teilort", "TEILORT", 10},
                                     {"Straße", "ADR3", 18},
                                     {"Telefon", "TELEFON", 12},
                                     {"Telefax", "FAX", 12},
                                     {"Mobilfunk", "FUNKTEL", 10},
                                     {"Email", "ADR4", 4},
                                     {"Web", "ADR5", 6}});
    win.marginRow = w.wrow + w.fa1 - 1;
    win.handler = MyHandler4A;
    const bool ok = runPickWindow(win, std::string());
    // The record the window stopped on is read below, whether or not a choice was made. After a
    // cancelled window the person numbers can therefore be filled too, and esca has to be checked
    // before they are used.
    ws.select(area::PTEMP);
    g<RunState>().mitname = g<LookupState>().mitname1;
    // At end of file there is no record to read, so the number becomes 0 and the text below empty.
    // Both are overwritten on each run that reaches the window, so no number of an earlier search
    // stays behind.
    s.persnrdf = result.eof() ? 0 : xb::val(result.fieldGet("PERSNR").text()).value;
    g<LookupState>().cpersnrdf = result.eof() ? std::string() : result.fieldGet("PERSNR").text();
    if (!ok) ds.esca = true;
    return ok;
}

}  // namespace veq
