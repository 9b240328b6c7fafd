/*
 * Writes the order-number register and offers the order register for picking. bestell2n opens
 * BESTELLS to write a single entry; bestsuch opens BESTELL only when its area is not in use yet
 * and runs a pick window over it, with MyHandlerbs taking the keys and drucke the printing. Both
 * return true on every path, so a caller cannot tell from the result whether anything was written
 * or picked.
 */
#include "purchasing/bestsuch.h"

#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "lookup/perssuches.h"
#include "lookup/pickwindow.h"
#include "os/filetools.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {

namespace {

// The browse's keys: S searches, Enter does nothing, Esc cancels.
int MyHandlerbs(const ui::Event& e, ui::Dialog& d, ui::Item*) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    if (e.mp1 == 'S' || e.mp1 == 's') {
        // perssuches is given no table, so the order register has to be the selected area before
        // the search starts.
        dbf::workspace().select(area::BESTELL);
        perssuches();
        d.redraw();
        return ui::Default;
    }
    if (e.mp1 == ui::key::Enter) return ui::Swallow;
    if (e.mp1 == ui::key::Esc) return ui::Cancelled;
    return ui::Default;
}

// F5: the material order list, then the window ends confirmed.
void drucke(ui::Dialog& d) {
    callAction("bestell");
    dbf::workspace().select(area::BESTELL);
    d.end(ui::Confirmed);
}

}  // namespace

bool bestell2n(const std::string& bestnr, const std::string& lkz, const std::string& komm) {
    Network& n = g<Network>();
    // A missing register file ends the call here, before netopen is tried.
    if (!os::isFile(netpath("BESTELLS", g<Folders>().stpfad) + ".DBF")) return true;
    const KeepSelected keep;
    OpenedTables opened;
    opened.add(area::BESTELLS);
    const LockGivesUp givesUp;
    n.netstatus = netopen("BESTELLS", "S", 1, static_cast<int>(n.netdf), g<Folders>().stpfad, {"BESTELLS"});
    if (!n.netstatus) return true;
    dbf::WorkArea& r = dbf::workspace().area(area::BESTELLS);
    // The seek uses the upper-cased number while a new entry stores it as given: "ab12" is sought
    // as "AB12" but written as "ab12".
    const bool da = r.seek(xb::Value(xb::upper(bestnr)));
    // The lock takes the record found or a new one; the field writes below go to that record,
    // BESTNR only to a new one.
    const RecordLock lock(da ? RecordLock::CurrentRecord : RecordLock::NewRecord);
    if (!lock.held()) return true;
    if (!da) r.fieldPut("BESTNR", xb::Value(bestnr));
    r.fieldPut("LKZ", xb::Value(lkz));
    r.fieldPut("KOMMISSION", xb::Value(komm));
    r.fieldPut("BESTDAT", xb::Value(g<Session>().arbdatum));
    return true;
}

bool bestsuch(std::string& bestnrdf) {
    if (!xb::alltrim(bestnrdf).empty()) return true;
    const KeepSelected keep;
    Network& n = g<Network>();
    DialogState& ds = g<DialogState>();
    dbf::WorkArea& reg = dbf::workspace().select(area::BESTELL);
    if (!reg.used()) {
        const LockGivesUp givesUp;
        n.netstatus = netopen("BESTELL", "S", 1, static_cast<int>(n.netdf), g<Folders>().stpfad, {"BESTELL"});
        if (!n.netstatus) return true;
    }
    reg.setOrder(1);
    // Past the check at the top bestnrdf is blank; when the seek for it ends at eof, the window
    // starts on the first record.
    reg.seek(xb::Value(xb::upper(bestnrdf)));
    if (reg.eof()) reg.goTop();
    ds.wnr = xb::padr("W1xxxx", 9);
    g<Session>().browsetitel = "Anzeige der Bestellungen";
    PickWindow w;
    w.texts.push_back({1, 2, "Anzeige der Bestellungen", true, true});
    w.source = pickSource(reg, {{"Bestellnr", "BESTNR", 0},
                                {"LKZ", "LKZ", 0},
                                {"Bestelldatum", "BESTDAT", 0},
                                {"Kommission", "KOMMISSION", 0}});
    w.buttons = {okButton(), cancelButton(), searchButton(), helpButton(), {"F5 Druck", drucke, std::nullopt}};
    w.hotKeys = {helpKey(), {ui::key::fn(5), drucke}};
    w.handler = MyHandlerbs;
    const bool ok = runPickWindow(w, ds.titelzeile);
    dbf::WorkArea& nach = dbf::workspace().area(area::BESTELL);
    // The field changes only after a confirmed window that leaves the register open and on a
    // record.
    if (ok && nach.used() && !nach.eof()) bestnrdf = fieldText(nach, "BESTNR");
    return true;
}

}  // namespace veq
