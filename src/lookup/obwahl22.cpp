/*
 * Runs the object browse over whatever rows the current work area offers and turns the row under
 * the cursor into `obauswahl` and `obnrdf`. The old number and the table's place are saved first,
 * so that a cancel can put both back. While the window runs, a scoped key hook swallows two
 * function keys and passes the others on. The window's measures are derived from the workstation's
 * values and left in shared state.
 */
#include "lookup/obwahl22.h"

#include <memory>

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "lookup/pickerservices.h"
#include "lookup/pickwindow.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/pickers.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// F3 and F4 are without effect while the window is open; the key hook in force before
// is put back on every way out.
class NoF3F4 {
public:
    NoF3F4() : previous_(ui::keyHook()) {
        // Answering true marks the key as handled. The lambda holds its own copy of the earlier
        // hook and calls it for other keys; without an earlier hook they count as not handled.
        ui::setKeyHook([previous = previous_](int code) {
            if (code == ui::key::fn(3) || code == ui::key::F4) return true;
            return previous ? previous(code) : false;
        });
    }
    ~NoF3F4() { ui::setKeyHook(previous_); }
    // A copy would put the old hook back a second time, possibly over a newer one, so copying is
    // ruled out.
    NoF3F4(const NoF3F4&) = delete;
    NoF3F4& operator=(const NoF3F4&) = delete;

private:
    ui::KeyHook previous_;
};

std::string objectNumber(const std::string& obnr) { return xb::right(xb::rtrim(obnr), 3); }

}  // namespace

bool obwahl22(const std::string& title) {
    PickerState& p = g<PickerState>();
    Workstation& ws = g<Workstation>();
    NoF3F4 keys;
    dbf::WorkArea& objects = dbf::workspace().current();
    // Taken before the window moves the record pointer; `restore` is called on the cancel path
    // alone, so a pick leaves the table on the chosen row.
    TablePlace before(objects);
    const std::string obnrBefore = p.obnrdf;
    // While the window is open `obnrdf` already holds the number of the starting row, which is why
    // the value before it is kept in `obnrBefore`.
    p.obnrdf = objectNumber(fieldText(objects, "OBNR"));
    p.calias1 = objects.alias();
    g<StartUp>().ovar = "obrowse";
    // Six rows less than `wrow`, and also the window's row count below: a `wrow` of 30 gives 24.
    g<FrameState>().wrow1 = ws.wrow - 6;
    ws.fa = ws.fa1 - 1;

    PickWindow w;
    w.texts = {{2, 2, "Auswahl Objekte aus der Objektdatei"}};
    w.source = pickSource(objects, {
                                       {"Ob.nr.", "OBNR", 6},
                                       {"Kurzname", "KURZNAME", 12},
                                       {"Objektbezeichnung", "OBBEZ", 18},
                                       {"Objektort", "OBORT", 18},
                                       {"Objektstraße", "OBADR3", 18},
                                       {"Objekt-Teilort", "OBORT2", 18},
                                       {"Telefon", "OBTEL", 15},
                                       {"Wart.dat", "WARTDAT", 7},
                                       {"Inst.dat", "INTERDAT", 7},
                                   });
    w.rows = g<FrameState>().wrow1;
    w.marginRow = ws.wrow + ws.fa;
    w.buttons = {okButton(), cancelButton(), helpButton()};
    w.hotKeys = {helpKey()};
    w.handler = pickerServices().MyHandlerVt;
    if (!runPickWindow(w, title)) {
        g<DialogState>().esca = true;
        p.obnrdf = obnrBefore;
        before.restore();
        return false;
    }
    p.obauswahl = fieldText(objects, "OBNR");
    p.obnrdf = objectNumber(p.obauswahl);
    return true;
}

}  // namespace veq
