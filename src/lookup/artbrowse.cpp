/*
 * Builds and runs the article selection window over the work area selected on entry. Hot keys and
 * buttons run the same step functions, wrapped so that the browsed area is selected before and
 * after the step and the window is then drawn anew. The chosen article travels through shared
 * state: OK copies the key of the current record into `artschdf`, while artbrowse itself answers
 * whether the window was confirmed. The text searches report a cancel through the shared `esca`
 * flag, which textSearch therefore clears before and after them.
 */
#include "lookup/artbrowse.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/format.h"
#include "common/help.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/a_order.h"
#include "lookup/adetail.h"
#include "lookup/akeyf7.h"
#include "lookup/arrsuche.h"
#include "lookup/arrsuche1pr.h"
#include "lookup/detail.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/workarea_source.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kBrowseId = "oVBrowse";

using Step = std::function<void()>;

void redisplay(ui::Dialog& d) {
    d.refresh();
    d.redraw();
}

// The two text searches over the article master: a hit they pick becomes the row
// under the cursor, in the browse's own order; without a pick the browse stays put.
void textSearch(const std::function<void()>& search) {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    // Order and record are noted before the search, which works on the same work area and may
    // change both.
    const int order = art.order();
    const auto recno = static_cast<std::uint32_t>(art.recno());
    // A flag left over from an earlier dialog would make a pick look like a cancel.
    g<DialogState>().esca = false;
    search();
    dbf::workspace().select(area::ARTIKEL);
    const bool picked = !g<DialogState>().esca;
    // The order goes back in either case, the record only without a pick: after a pick the found
    // record has to stay current.
    art.setOrder(order);
    if (!picked) art.goTo(recno);
    // A cancelled search must not look like a cancelled browse to code that reads `esca` later.
    g<DialogState>().esca = false;
}

// The start method of the text-start search by the browse's order.
std::string art12Of(int order) { return order == 2 ? "1" : order == 5 ? "2" : "0"; }

// The lambda holds the local copy by reference, which works because textSearch calls it before it
// returns.
void multiSearch() {
    std::string suche1 = g<DocumentContext>().artschdf;
    textSearch([&suche1] { arrsuche(suche1); });
}

void startSearch() {
    // Read before the search can change the order: order 2 gives "1", order 5 gives "2", and order
    // 1 or 3 gives "0".
    const std::string art12 = art12Of(dbf::workspace().area(area::ARTIKEL).order());
    textSearch([&art12] { arrsuche1pr(art12, g<DocumentContext>().artschdf); });
}

struct Key {
    int code;
    Step step;
};

// Pairs key codes with steps. The two paging steps keep a reference to `source`, so the source
// must live as long as the handler made from this list; artbrowse holds it until the window has
// ended.
std::vector<Key> hotKeys(dbf::WorkArea& browsed, ui::WorkAreaSource& source) {
    std::vector<Key> keys = {
        {ui::key::F1, [] { helpme(); }},
        {ui::key::fn(2), [] { a_order(1); }},
        {ui::key::fn(3), [] { a_order(2); }},
        {ui::key::F4, [] { a_order(3); }},
        {ui::key::fn(6), [] { a_order(5); }},
        {ui::key::fn(7), [] { akeyf7(); }},
        {ui::key::fn(8), [] { akeyf8(); }},
        {ui::key::fn(10), [] { detail(); }},
        {ui::key::shift(ui::key::fn(3)), [] { adetail(); }},
        {ui::key::withCtrl(ui::key::PgUp), [&source] { source.goTop(); }},
        {ui::key::withCtrl(ui::key::PgDn), [&source] { source.goBottom(); }},
    };
    // textSearch moves the cursor of the article master, so over the full-text result these keys
    // would move a table that the window does not show.
    if (browsed.number() == area::ARTIKEL) {
        keys.push_back({ui::key::shift(ui::key::F4), multiSearch});
        keys.push_back({ui::key::shift(ui::key::fn(5)), startSearch});
    }
    return keys;
}

// Each step runs with the browsed table selected; the window shows its outcome at once.
std::function<int(int, ui::Dialog&)> keyHandler(std::vector<Key> keys, int browsedArea) {
    // The list is moved into the handler, so the handler can be copied to the browse and to each
    // button without depending on a local of this function.
    return [keys = std::move(keys), browsedArea](int code, ui::Dialog& d) {
        for (const Key& k : keys)
            if (k.code == code) {
                dbf::workspace().select(browsedArea);
                k.step();
                // A step may leave another area selected; textSearch, for one, ends on the article
                // master.
                dbf::workspace().select(browsedArea);
                redisplay(d);
                return ui::Swallow;
            }
        // Codes without a step are left to the normal handling of the control.
        return ui::Default;
    };
}

// Does for a button what keyHandler does for a key; the step is owned by the returned action and
// can run many times.
ui::Action stepping(Step step, int browsedArea) {
    return [step = std::move(step), browsedArea](ui::Dialog& d) {
        dbf::workspace().select(browsedArea);
        step();
        dbf::workspace().select(browsedArea);
        redisplay(d);
    };
}

// The list and the net price are the article's prices of its price unit, shown beside
// them ("je 100").
void columns(ui::WorkAreaSource& s) {
    // The fields are looked up by name in whichever table is browsed. Each one is also in
    // `kCopied` of artindex.cpp, which fills the full-text result; a column added here needs its
    // field there as well.
    struct Column {
        const char* header;
        const char* field;
        int width;
    };
    static const Column kColumns[] = {
        {"Artikelschlüssel", "ARTSCH", 10}, {"Artikeltext 1", "ARTTEXT1", 25}, {"Artikeltext 2", "ARTTEXT2", 18},
        {"LI", "LIEFERER", 3},              {"Listenpr.", "LPREIS", 7},        {"Nettopreis", "NPREIS", 7},
        {"je", "PE", 4},                    {"Sond.preis", "SPREIS", 7},       {"Minuten", "MIN", 4},
        {"WG", "WG", 4},                    {"RG", "RG", 4},                   {"KG", "KG", 4},
        {"Datum", "DATUM", 6},              {"GA", "GA", 2}};
    for (const Column& c : kColumns) s.addField(c.header, c.field, c.width);
}

// Restores the button widths that the large-screen layout narrows while the window is built.
class ButtonWidths {
public:
    // The widths are noted before they are narrowed. `w_` is a reference to the shared settings,
    // so the change is seen wherever the workstation is read until the destructor runs.
    ButtonWidths() : w_(g<Workstation>()), button1_(w_.button1), button2_(w_.button2) {
        if (w_.bs1280) {
            w_.button1 -= 2;
            w_.button2 -= 1;
        }
    }
    ~ButtonWidths() {
        w_.button1 = button1_;
        w_.button2 = button2_;
    }
    // A copy would write the widths back a second time when it is destroyed.
    ButtonWidths(const ButtonWidths&) = delete;
    ButtonWidths& operator=(const ButtonWidths&) = delete;

private:
    // Declared ahead of the widths, because members are initialised in this order and the widths
    // are read through it.
    Workstation& w_;
    double button1_, button2_;
};

}  // namespace

// In an unused area or past the last row `artschdf` keeps its earlier value, and the answer is
// still true; the caller cannot tell from it whether a key was taken.
bool satzauswahl() {
    dbf::WorkArea& a = dbf::workspace().current();
    if (a.used() && !a.eof()) g<DocumentContext>().artschdf = a.fieldGet("ARTSCH").text();
    return true;
}

bool doppelklick() { return satzauswahl(); }

// The caller selects the area and sets its order and position first. `count` is for display and
// does not limit the rows.
bool artbrowse(double count) {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& browsed = ws.current();
    const int browsedArea = ws.selected();
    ArticleSearch& s = g<ArticleSearch>();
    DialogState& d = g<DialogState>();
    Session& session = g<Session>();
    s.calias1 = browsed.alias();
    d.wnr = "H0004";
    session.browsetitel = xb::padr("Artikelauswahl", 60);
    s.sortzeige = std::string(60, ' ');
    // The same id is given to the browse control below, so that it can be found by this name.
    d.oVBrowse = kBrowseId;
    // Must stand before the button positions are worked out. On a large screen a `button1` of 12
    // becomes 10, and `step` below then 13 instead of 15.
    ButtonWidths widths;
    const Workstation& w = g<Workstation>();

    ui::GetList gl;
    gl.get(1, 2, ui::anchor(session.browsetitel, "browsetitel")).withReadOnly().withFont(w.textfont1).withColours(w.color1, std::nullopt);
    gl.get(1, 60, ui::anchor(s.sortzeige, "sortzeige")).withReadOnly();
    gl.text(1, 120, d.wnr + "   ").withFont(w.textfont1);
    gl.text(1, 150, "Anzahl der Sätze: " + wholeNumberRounded(count)).withFont(w.textfont1);

    auto source = std::make_shared<ui::WorkAreaSource>(browsed);
    columns(*source);
    source->setRowColours(w.color7, w.color8);
    // One handler serves the browse and the buttons, so the hot keys work whichever of them has
    // the focus.
    const auto keys = keyHandler(hotKeys(browsed, *source), browsedArea);
    // The browse ends six rows above `wrow`, which leaves room for the two button rows, 1.5 rows
    // apart.
    gl.browse(3, 2, w.wcol * w.wx + w.wx1, (w.wrow - 6) * w.wy + w.wy1, source)
        .withId(kBrowseId)
        .withFont(w.tabfont)
        .withKeys(keys);

    struct Button {
        const char* caption;
        ui::Action action;
    };
    std::vector<Button> row1 = {
        {"OK",
         [](ui::Dialog& dlg) {
             // Runs without the stepping wrapper, so it relies on the browsed area being selected
             // still; the wrappers see to that after each step. The key is taken before the window
             // ends.
             satzauswahl();
             dlg.end(ui::Confirmed);
         }},
        {"Abbruch", ui::ends(ui::Cancelled)},
        {"S Suche", stepping([] { perssuches2(); }, browsedArea)},
        {"F1 Hilfe", stepping([] { helpme(); }, browsedArea)},
        {"F2 Schlüssel", stepping([] { a_order(1); }, browsedArea)},
        {"F3 Art.text 1", stepping([] { a_order(2); }, browsedArea)},
        {"F4 LKZ+Schl.", stepping([] { a_order(3); }, browsedArea)},
        {"F6 Arttext 2", stepping([] { a_order(5); }, browsedArea)},
    };
    // This decides about the buttons alone; hotKeys binds F7 and F8 in either case.
    if (s.f7lese) {
        row1.push_back({"F7 Einlesen", stepping([] { akeyf7(); }, browsedArea)});
        row1.push_back({"F8 Sammeln", stepping([] { akeyf8(); }, browsedArea)});
    }
    const double step = w.button1 + 3;
    for (std::size_t k = 0; k < row1.size(); ++k)
        gl.button(w.wrow - 1 - w.vv, step * static_cast<double>(k), row1[k].caption, row1[k].action, w.button1, 1)
            .withFont(w.textfont1)
            .withKeys(keys);
    // The second row starts two steps in, under the third button of the first: with a `step` of 15
    // at column 30.
    std::vector<Button> row2 = {{"SH F3 Artikeldetail", stepping([] { adetail(); }, browsedArea)}};
    // The same condition as in hotKeys; keep the two alike, so that a button and its key appear
    // together.
    if (browsedArea == area::ARTIKEL) {
        row2.push_back({"SH F4 Mehrfachsuche", stepping(multiSearch, browsedArea)});
        row2.push_back({"SH F5 Textanfang", stepping(startSearch, browsedArea)});
    }
    for (std::size_t k = 0; k < row2.size(); ++k)
        gl.button(w.wrow + 0.5 - w.vv, step * 2 + (w.button2 + 3) * static_cast<double>(k), row2[k].caption,
                  row2[k].action, w.button2, 1)
            .withFont(w.textfont1)
            .withKeys(keys);
    gl.text(w.wrow + w.fa1 - 1, 0, "");

    const bool confirmed = ReadGuiEpfu(gl, d.titelzeile);
    // takeOver goes on from the current work area, so the browsed one has to be selected again
    // here.
    ws.select(browsedArea);
    // OK past the last row chooses nothing, unless articles were collected with F8.
    return confirmed && (!browsed.eof() || s.wahlvar > 0);
}

}  // namespace veq
