/*
 * Turns the events of a dialog into the end codes that steer it. The handlers test their keys from
 * top to bottom and the first match returns, while an event none of them claims answers 1. What a
 * key chose or found travels beside the code through the shared DialogState: `esca` for a cancel,
 * `auswahl1` for a choice, `persnrsuch` and `artsuchdf` for the record last stood on. Searches run
 * through the functions held in searchBoxes(), so they must be installed there before a search key
 * can do anything.
 */
#include "data/myhandler.h"

#include "common/nbox.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "ui/keys.h"
#include "ui/workarea_source.h"
#include "xb/text.h"

namespace veq {

namespace {

bool keyboard(const ui::Event& e) { return e.kind == ui::KeyboardEvent; }

// A letter key, whatever its case; function keys never count.
bool letter(const ui::Event& e, char c) {
    // `c` has to be a capital, since only the typed key is raised: 's' and 'S' both match 'S', but
    // nothing would match a 's' passed here.
    return keyboard(e) && ui::key::isChar(e.mp1) && xb::upperChar(static_cast<char32_t>(e.mp1)) == static_cast<char32_t>(c);
}

bool is(const ui::Event& e, int code) { return keyboard(e) && e.mp1 == code; }

// The end of a dialog left with Esc: sets the flag the callers test, answers code 5.
int cancelled() {
    g<DialogState>().esca = true;
    return 5;
}

// Tab and Down move to the next entry (end code 8), Shift+Tab and Up to the previous
// one (7); 0 for any other key.
int entryStep(int key) {
    switch (key) {
        case ui::key::Tab:
        case ui::key::Down:
            return 8;
        case ui::key::ShiftTab:
        case ui::key::Up:
            return 7;
        default:
            return 0;
    }
}

// A search box its subsystem has not installed says so: the key is not silently lost.
void open(const std::function<bool()>& box) {
    if (box) {
        box();
        return;
    }
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"In diesem Fenster ist keine Suche vorhanden"});
}

// Re-reads and redraws the rows of a browse.
void refreshAll(ui::Dialog& d, ui::Item* browse) {
    // The browse only decides whether to redraw; the redraw itself goes to the whole dialog, and a
    // null browse skips it.
    if (browse) d.redraw();
}

// PERSNR of the record under the cursor: of the browsed table, else of the current area.
void takePersnr(ui::Item* oBrowse) {
    dbf::WorkArea* area = nullptr;
    if (oBrowse)
        if (auto* src = dynamic_cast<ui::WorkAreaSource*>(oBrowse->source.get())) area = &src->area();
    // Reached without a browse and also when its source is no work area. If the area is closed or
    // lacks the field, `persnrsuch` keeps its earlier value.
    if (!area) area = &dbf::workspace().current();
    if (area->used() && area->hasField("PERSNR")) g<DialogState>().persnrsuch = area->fieldGet("PERSNR");
}

void takeArtsch() {
    dbf::WorkArea& area = dbf::workspace().area(1);
    if (area.used() && area.hasField("ARTSCH")) g<DialogState>().artsuchdf = area.fieldGet("ARTSCH").text();
}

}  // namespace

SearchBoxes& searchBoxes() {
    // Built on the first call, so it exists whenever a subsystem installs its box.
    static SearchBoxes boxes;
    return boxes;
}

int MyHandlerOK(const ui::Event& e, ui::Dialog& d, ui::Item* oBrowse) {
    if (is(e, ui::key::Esc)) return cancelled();
    if (is(e, ui::key::Enter)) return 6;
    if (letter(e, 'O')) {
        // Only this key copies the choice to `auswahl1`; Enter and PgDn confirm and leave it
        // alone.
        g<DialogState>().auswahl1 = g<DialogState>().auswahl;
        return 6;
    }
    if (is(e, ui::key::PgDn)) return 6;
    if (letter(e, 'S')) {
        open(searchBoxes().perssuches);
        refreshAll(d, oBrowse);
    }
    return 1;
}

int MyHandler3(const ui::Event&, ui::Dialog&, ui::Item*) { return 1; }

int MyHandler4(const ui::Event& e, ui::Dialog& d, ui::Item* oBrowse) {
    if (is(e, ui::key::Esc)) {
        takePersnr(oBrowse);
        return cancelled();
    }
    if (is(e, ui::key::Enter)) {
        takePersnr(oBrowse);
        return 6;
    }
    if (letter(e, 'S')) {
        open(searchBoxes().aufsuches);
        // Taken after the box has closed, because the search may have moved the cursor.
        takePersnr(oBrowse);
        refreshAll(d, oBrowse);
        return 1;
    }
    // Runs for every other event too, so `persnrsuch` keeps up with the cursor.
    takePersnr(oBrowse);
    return 1;
}

int MyHandler4A(const ui::Event& e, ui::Dialog&, ui::Item*) {
    if (is(e, ui::key::Esc)) return cancelled();
    if (is(e, ui::key::Enter)) return 6;
    return 1;
}

int MyHandlerE(const ui::Event& e, ui::Dialog&, ui::Item*) {
    if (is(e, ui::key::Enter) || is(e, ui::key::Tab)) return 12;
    return 1;
}

int MyHandlerTAB(const ui::Event& e, ui::Dialog&, ui::Item*) {
    if (!keyboard(e)) return 1;
    // A step of 0 counts as false and lets the key go on to the switch.
    if (int step = entryStep(e.mp1)) return step;
    switch (e.mp1) {
        case ui::key::PgDn:
        case ui::key::PgUp:
            return 6;
        case ui::key::Esc:
            // Answers 5 directly, leaving `esca` as it was.
            return 5;
        case 3:  // Ctrl+C
            return 6;
        default:
            return 1;
    }
}

int MyHandlerEPfu(const ui::Event& e, ui::Dialog& d, ui::Item*) {
    if (is(e, ui::key::Enter)) {
        takeArtsch();
        return 6;
    }
    if (is(e, ui::key::Esc)) {
        takeArtsch();
        return cancelled();
    }
    if (is(e, ui::key::ctrl('X'))) {
        g<DialogState>().auswahl += 1;
        return 1;
    }
    if (letter(e, 'E')) {
        // The browse comes from the item number in DialogState, not from the unnamed last
        // parameter.
        refreshAll(d, d.item(g<DialogState>().oVBrowse));
        return 1;
    }
    if (letter(e, 'S')) {
        open(searchBoxes().perssuches2);
        refreshAll(d, d.item(g<DialogState>().oVBrowse));
    }
    return 1;
}

int MyHandlerPGDN(const ui::Event& e, ui::Dialog&, ui::Item*) {
    if (!keyboard(e)) return 1;
    if (int step = entryStep(e.mp1)) return step;
    return e.mp1 == ui::key::PgDn ? 6 : 1;
}

int MyHandlerRadio(const ui::Event& e, ui::Dialog&, ui::Item*) {
    // Stores the choice and confirms in one go: with `auswahl` at 2, Enter leaves 2 in `auswahl1`,
    // while V stores 4 whatever `auswahl` holds.
    auto choose = [&](double v) {
        g<DialogState>().auswahl1 = v;
        return 6;
    };
    if (is(e, ui::key::Enter)) return choose(g<DialogState>().auswahl);
    if (is(e, ui::key::Esc)) return cancelled();
    if (letter(e, 'A')) return choose(3);
    if (letter(e, 'L')) return choose(5);
    if (is(e, '1')) return choose(1);
    if (is(e, '2')) return choose(2);
    if (letter(e, 'V')) return choose(4);
    if (letter(e, 'M')) return choose(6);
    if (letter(e, 'S')) return choose(7);
    if (letter(e, 'B')) return choose(8);
    if (letter(e, 'O')) return choose(g<DialogState>().auswahl);
    if (is(e, ui::key::PgDn)) return choose(g<DialogState>().auswahl);
    if (is(e, ui::key::Tab) || is(e, ui::key::Down)) {
        // No bound is applied here: from 8 it goes to 9.
        g<DialogState>().auswahl1 += 1;
        return 8;
    }
    if (is(e, ui::key::ShiftTab) || is(e, ui::key::Up)) {
        g<DialogState>().auswahl1 -= 1;
        return 7;
    }
    // Every event not matched above ends here, not just keys, so the addition is repeated for each
    // one.
    g<DialogState>().auswahl1 += g<DialogState>().a;
    return 1;
}

}  // namespace veq
