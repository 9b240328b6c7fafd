/*
 * Builds the action row of a dialog from one list of RowAction entries, which feeds the buttons
 * and the key handler alike. A key finds its button by caption, so the two must come from the same
 * list, as readMasterDialog does. The actions run while the dialog is still being read, and its
 * result is kept in DialogState as well as returned.
 */
#include "masters/masteractions.h"

#include "common/dialogkit.h"
#include "data/myhandler.h"
#include "data/readgui.h"
#include "masters/handovers.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/actions.h"
#include "state/lookup.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "ui/read.h"

namespace veq {

namespace {

// Slots 0 to 5 step by a normal button, the later ones by a wide one.
double slotColumn(int slot) {
    const Workstation& w = g<Workstation>();
    const double normal = w.button1 + 3, wide = w.button2 + 3;
    // With button1 10 and button2 14 the steps are 13 and 17: slot 5 starts at 65 and slot 7 at 65
    // + 2 * 17 = 99.
    return slot <= 5 ? normal * slot : normal * 5 + wide * (slot - 5);
}

// An action whose function is not there does nothing.
std::function<void()> byName(std::string name) {
    // The name is looked up at each press, not when the action is built.
    return [name = std::move(name)] {
        if (available(name)) callAction(name);
    };
}

}  // namespace

void actionButtons(ui::GetList& list, const std::vector<RowAction>& actions) {
    const Workstation& w = g<Workstation>();
    const double row = w.wrow - 1 - w.vv;
    for (const RowAction& a : actions)
        list.button(row, slotColumn(a.slot), a.caption, [run = a.run](ui::Dialog&) {
                run();
                refreshRunning();
            }, a.width, 1).withFont(w.textfont1);
}

ui::KeyHandler actionKeys(ui::KeyHandler next, std::vector<RowAction> actions) {
    // The handler owns its copies of `next` and the actions, so it may outlive the vector it was
    // made from.
    return [next = std::move(next), actions = std::move(actions)](const ui::Event& e, ui::Dialog& d, ui::Item* ref) {
        if (e.kind == ui::KeyboardEvent)
            for (const RowAction& a : actions)
                if (a.key != 0 && e.mp1 == a.key) {
                    // As its button: what was typed into the field being left counts.
                    for (ui::Item& it : d.items())
                        if (it.kind == ui::ItemKind::Button && it.caption == a.caption) {
                            d.press(it);
                            return ui::Swallow;
                        }
                    // Reached only when the dialog has no button of that caption: the action runs
                    // directly, then the dialog is refreshed.
                    a.run();
                    d.refresh();
                    return ui::Swallow;
                }
        // An empty `next` leaves the event to the dialog's default handling.
        return next ? next(e, d, ref) : ui::Default;
    };
}

void masterDialogTop(ui::GetList& list) {
    const Workstation& w = g<Workstation>();
    frameTop(list);
    list.text(2, 100, "Memo:").withFont(w.textfont1);
    list.text(2, 108, g<FrameState>().mzeigfeld).withFont(w.textfont1);
}

bool readMasterDialog(ui::GetList& list, const std::vector<RowAction>& actions) {
    standardButtons(list);
    actionButtons(list, actions);
    closingText(list);
    ui::ReadOptions o = dialogOptions();
    o.handler = actionKeys(MyHandlerTAB, actions);
    DialogState& ds = g<DialogState>();
    ds.lStatus = ui::read(list, ds.titelzeile, std::move(o));
    return ds.lStatus;
}

// The first two buttons are narrow and the rest wide. With `firstSlot` 3 the first wide one falls
// on slot 5, from where slotColumn() steps by the wide width.
std::vector<RowAction> handOverActions(const std::string& sheet, int firstSlot) {
    using namespace ui::key;
    const Workstation& w = g<Workstation>();
    auto letter = [] {
        // Set before the call, so that voffice finds "S" when it runs.
        g<LookupState>().svoffice = "S";
        byName("voffice")();
    };
    return {
        {"F5 Druck", firstSlot, w.button1, fn(5), byName(sheet)},
        {"SH F6 Office", firstSlot + 1, w.button1, shift(fn(6)), [] { poffice(); }},
        {"SH F7 Briefvorlage", firstSlot + 2, w.button2, shift(fn(7)), letter},
        {"SH F8 Mail", firstSlot + 3, w.button2, shift(fn(8)), [] { pmail(); }},
        {"SH F9 Internet", firstSlot + 4, w.button2, shift(fn(9)), [] { purl(); }},
    };
}

}  // namespace veq
