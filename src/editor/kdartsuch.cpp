/*
 * Offers the customer-article table in two views and hands the chosen key back, both as the result
 * and through shared state. kdartsuch opens the table if need be, asks for the view, then runs a
 * pick window whose keys go through MyKDHandler and whose F2 and F3 switch the index order while
 * it is open. Cancelling travels in the shared flag `esca`, so it is cleared before each dialog
 * and set again on the ways out where the user cancels.
 */
#include "editor/kdartsuch.h"

#include "common/dialogkit.h"
#include "common/keys.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "lookup/perssuch.h"
#include "lookup/perssuches.h"
#include "lookup/pickwindow.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/wertmaske.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kHeading = "Suche eines Schlüsselbegriffs in der KD-Stammdatei";

// The question of the view: "1" by article key, "2" by text; none when not confirmed.
std::optional<std::string> viewQuestion() {
    // `suchitem1` starts as "1", so confirming at once gives the key view. The field is bound to
    // this local variable, which has to outlive the ReadGuiPGDN call.
    DialogState& ds = g<DialogState>();
    const double hz = g<Workstation>().hz;
    std::string suchitem1 = "1";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Suche in KD-Stammdaten - Suche nach:");
    gl.text(4.5, 5, "1 - Artikelschlüssel");
    gl.text(6, 5, "2 - Textschlüssel1");
    gl.text(7.5, 5, "Auswahl");
    gl.get(7.5 + hz, 15, ui::anchor(suchitem1, "suchitem1"), "!").withValid(oneOf(suchitem1, "12"));
    // A dialog can end confirmed and still have `esca` set, so both are tested.
    if (!ReadGuiPGDN(gl, ds.titelzeile) || ds.esca) return std::nullopt;
    return suchitem1;
}

// The columns of a view: the key view shows the key first, the text view the texts.
std::shared_ptr<ui::WorkAreaSource> viewColumns(dbf::WorkArea& kd, bool textView) {
    if (textView)
        return pickSource(kd, {{"Artikeltext 1", "ARTTEXT1", 40}, {"Artikeltext 2", "ARTTEXT2", 40},
                               {"Artikelschlüssel", "ARTSCH", 15}, {"LP 1", "PREIS1", 10}});
    return pickSource(kd, {{"Artikelschlüssel", "ARTSCH", 15}, {"Artikeltext 1", "ARTTEXT1", 40},
                           {"Artikeltext 2", "ARTTEXT2", 40}, {"LP 1", "PREIS1", 10}});
}

// An order of the customer-service product's indexes, when the table has it.
void byOrder(dbf::WorkArea& kd, int order) {
    // A table with fewer indexes keeps its present order: asked for order 3 with two indexes,
    // nothing changes.
    if (kd.orderCount() >= order) w_order(order);
}

// The button captures only the order number and fetches the work area when it is pressed. The
// redraw is needed because the rows on screen still stand in the old order.
PickButton orderButton(const char* caption, int order) {
    return {caption,
            [order](ui::Dialog& d) {
                byOrder(dbf::workspace().area(area::KDSTAMM), order);
                d.redraw();
            },
            std::nullopt};
}

// The same switch as orderButton, bound to a function key; change both together so that key and
// button agree.
std::pair<int, ui::Action> orderKey(int key, int order) {
    return {key, [order](ui::Dialog& d) {
                byOrder(dbf::workspace().area(area::KDSTAMM), order);
                d.redraw();
            }};
}

}  // namespace

// Default leaves an event to the browse's normal handling, so keys not named here, such as the
// arrows, still go there.
int MyKDHandler(const ui::Event& e, ui::Dialog& d, ui::Item*) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    const int code = e.mp1;
    if (code == ui::key::Esc) {
        g<DialogState>().esca = true;
        return ui::Cancelled;
    }
    if (code == ui::key::Enter || code == ui::key::PgDn) return ui::Confirmed;
    // Unlike Enter and PgDn, O also copies `auswahl` to `auswahl1` before confirming.
    if (code == 'O' || code == 'o') {
        g<DialogState>().auswahl1 = g<DialogState>().auswahl;
        return ui::Confirmed;
    }
    // The search runs inside the open browse; the redraw shows its outcome, and the window stays
    // open because Default follows.
    if (code == 'S' || code == 's') {
        perssuches();
        d.redraw();
    }
    return ui::Default;
}

// `pmindf` changes only after a confirmed choice with minutes other than 0: a wage of 24 for 30
// minutes gives 0.8, while 0 minutes keep the earlier price and avoid a division by zero.
std::optional<std::string> kdartsuch() {
    DialogState& ds = g<DialogState>();
    DocumentContext& dc = g<DocumentContext>();
    RunState& rs = g<RunState>();
    Workstation& w = g<Workstation>();
    g<Wertmaske>().wahllese = g<Wertmaske>().wahlf7 = false;
    g<ArticleSearch>().wahlvar = 0;
    rs.escdel = false;
    dbf::WorkArea& kd = dbf::workspace().select(area::KDSTAMM);
    // A table that is already open is used as it stands. A failed opening returns here with `esca`
    // untouched, which tells it apart from a cancelled search.
    if (!kd.used()) {
        g<Network>().netstatus = netopen("kdstamm", "S", 3, static_cast<int>(g<Network>().netdf), g<Folders>().kdpfad,
                                         {"kdstamm", "kdstamm1", "kdstamm2"});
        if (!g<Network>().netstatus) return std::nullopt;
    }
    dc.artschdf.clear();
    w.w_rahmtext1 = g<Session>().browsetitel = kHeading;
    w.w_rahmtext2.clear();
    ds.auswahl = 1;
    // viewQuestion reads `esca`, so a flag left over from an earlier dialog would make it answer
    // none.
    ds.esca = false;
    ds.wnr = dc.vwnr[26] + "     ";
    const auto view = viewQuestion();
    if (!view) {
        ds.esca = true;
        return std::nullopt;
    }
    const bool textView = *view == "2";
    // Text view takes order 3, key view order 1; with too few indexes the order in force stays.
    if (kd.orderCount() >= (textView ? 3 : 1)) kd.setOrder(textView ? 3 : 1);
    ds.esca = false;
    g<FrameState>().ctitle.clear();
    ds.titelzeile = "Auswahl aus der Kundenstammdatei";
    g<StartUp>().ovar = "obrowse";

    PickWindow win;
    win.texts.push_back({1, 2, kHeading, false, true});
    win.texts.push_back({1, 120, ds.wnr + "\u00a0\u00a0", false, false});
    win.source = viewColumns(kd, textView);
    win.buttons = {okButton(),
                   cancelButton(),
                   searchButton(),
                   helpButton(),
                   orderButton("F2 Schlüssel", 2),
                   orderButton("F3 Artikeltext", 3)};
    win.hotKeys = {helpKey(), orderKey(ui::key::fn(2), 2), orderKey(ui::key::fn(3), 3)};
    win.handler = MyKDHandler;
    w.fa = w.fa1 - 1;
    const bool ok = runPickWindow(win, g<FrameState>().ctitle);

    // The key is read before the result is checked, so `artschdf` and `artsuchdf` are filled after
    // a cancelled browse too.
    const std::string key = lineText(kd, "ARTSCH");
    dc.artschdf = ds.artsuchdf = key;
    // Back to the document's area on both ways out of the browse; `kd` still refers to the
    // customer table for the reads below.
    dbf::workspace().select(static_cast<int>(dc.vorselect));
    if (!ok) {
        ds.esca = true;
        return std::nullopt;
    }
    // Only a chosen customer article brings its minute price.
    if (lineNumber(kd, "MIN") != 0) dc.pmindf = lineNumber(kd, "LOHN") / lineNumber(kd, "MIN");
    return key;
}

bool kddetail() { return baustelle(); }

}  // namespace veq
