/*
 * Runs a dialog over a list of fields in several fixed variants. Each public function picks one
 * row of a table of Runner settings, and run() lays that row over the options dialogOptions()
 * takes from the workstation and dialog state, reads the dialog and empties the list. The outcome
 * is returned and also left in DialogState, which the variants share for the help id, the browse
 * and the dialog handed back.
 */
#include "data/readgui.h"

#include "data/myhandler.h"
#include "state/dialogstate.h"
#include "state/workstation.h"

namespace veq {

// Built afresh for each dialog, so a changed font, colour or help id takes effect at the next one.
// The colour numbers don't run on: the focus background is color5, and color4 isn't used here.
ui::ReadOptions dialogOptions() {
    ui::ReadOptions o;
    o.winx = static_cast<int>(g<Workstation>().winx);
    o.winy = static_cast<int>(g<Workstation>().winy);
    o.textFont = g<Workstation>().textfont;
    o.fieldFont = g<Workstation>().feldfont;
    o.colours.text = g<Workstation>().color1;
    o.colours.background = g<Workstation>().color2;
    o.colours.focusText = g<Workstation>().color3;
    o.colours.focusBackground = g<Workstation>().color5;
    o.colours.fieldBackground = g<Workstation>().color6;
    o.helpId = g<DialogState>().wnr;
    return o;
}

namespace {

enum class Start { None, BrowseE, Radio };

// What sets one runner apart from the others.
struct Runner {
    // Empty in the rows that bring no key handler of their own.
    ui::KeyHandler handler;
    bool fit = true;
    ui::ReadOptions::After after = ui::ReadOptions::After::Destroy;
    bool atOnce = false;
    bool copyWnr = false;
    bool handsBrowse = false;
    Start start = Start::None;
};

// Sets the options, reads, then clears `list`: the caller must fill it again before another read,
// and must take what it needs from the entries' own targets, not from the list.
bool run(ui::GetList& list, const std::string& title, const Runner& r) {
    ui::ReadOptions o = dialogOptions();
    // Copied before the read, so wnr9 keeps the id this dialog started with even if wnr changes
    // meanwhile. Rows with nocopy leave wnr9 as it was.
    if (r.copyWnr) g<DialogState>().wnr9 = g<DialogState>().wnr;
    o.handler = r.handler;
    if (r.handsBrowse) o.reference = g<DialogState>().oBrowse;
    o.fit = r.fit;
    o.after = r.after;
    o.returnAtOnce = r.atOnce;
    // Only HandBack rows give the read access to odialog; for Destroy and Keep it isn't passed.
    if (r.after == ui::ReadOptions::After::HandBack) o.handBack = &g<DialogState>().odialog;
    if (r.start == Start::BrowseE) {
        // oVBrowse is looked up when the start function runs, not when it is set here. If the
        // dialog has no such item, neither the redraw nor the focus change happens.
        o.start = [](ui::Dialog& d) {
            if (ui::Item* b = d.item(g<DialogState>().oVBrowse)) {
                d.redraw();
                d.setFocus(*b);
            }
        };
    } else if (r.start == Start::Radio) {
        o.start = [](ui::Dialog& d) { d.setFocus(g<DialogState>().odcradio); };
    }
    // Assigned once the read has returned, so a dialog run from within this one can't leave its
    // own status behind as the result. `o` is moved from and must not be used afterwards.
    g<DialogState>().lStatus = ui::read(list, title, std::move(o));
    list.clear();
    return g<DialogState>().lStatus;
}

using After = ui::ReadOptions::After;
// Names for the table's bare booleans. The rows are filled by position, so a new Runner member
// belongs in the same place in every row; two booleans swapped would still compile.
constexpr bool fit = true, unfit = false, copy = true, nocopy = false, hands = true, none = false;

//                       handler          window fitted  after             at once copies wnr browse start
const Runner gui      {nullptr,          fit,   After::Destroy,  false, copy,   none,  Start::None};
const Runner noDestroy{nullptr,          fit,   After::HandBack, false, copy,   none,  Start::None};
// Differs from noDestroy only in returning at once.
const Runner noDestroy1{nullptr,         fit,   After::HandBack, true,  copy,   none,  Start::None};
const Runner gui0     {nullptr,          unfit, After::Destroy,  false, nocopy, none,  Start::None};
const Runner guiOK    {MyHandlerOK,      fit,   After::Destroy,  false, nocopy, none,  Start::None};
// Like gui but without the copy to wnr9. It serves ReadGui1, ReadGui2 and, with the handler
// replaced, the ReadGui1 overload, so a change here reaches all three.
const Runner gui1     {nullptr,          fit,   After::Destroy,  false, nocopy, none,  Start::None};
const Runner gui3     {MyHandler3,       fit,   After::Destroy,  false, nocopy, hands, Start::None};
const Runner gui4     {MyHandler4,       fit,   After::Destroy,  false, nocopy, hands, Start::None};
const Runner guiE     {MyHandlerE,       fit,   After::Destroy,  false, nocopy, none,  Start::None};
const Runner guiTab   {MyHandlerTAB,     fit,   After::Destroy,  false, nocopy, none,  Start::None};
const Runner guiEpfu  {MyHandlerEPfu,    fit,   After::Destroy,  false, copy,   none,  Start::None};
// guiE's settings plus a start function that puts the focus on the browse.
const Runner browseE  {MyHandlerE,       fit,   After::Destroy,  false, nocopy, none,  Start::BrowseE};
const Runner pgdn     {MyHandlerPGDN,    fit,   After::Destroy,  false, nocopy, none,  Start::None};
const Runner pgdnUnfit{MyHandlerPGDN,    unfit, After::Destroy,  false, nocopy, none,  Start::None};
const Runner radio    {MyHandlerRadio,   unfit, After::Destroy,  false, nocopy, none,  Start::Radio};
// Keep, unlike HandBack, stores no dialog in odialog through run().
const Runner pgdnNo   {MyHandlerPGDN,    fit,   After::Keep,     false, nocopy, none,  Start::None};

}  // namespace

bool ReadGui(ui::GetList& l, const std::string& t) { return run(l, t, gui); }
bool ReadGuiNoDestroy(ui::GetList& l, const std::string& t) { return run(l, t, noDestroy); }
bool ReadGuiNoDestroy1(ui::GetList& l, const std::string& t) { return run(l, t, noDestroy1); }
bool ReadGui0(ui::GetList& l, const std::string& t) { return run(l, t, gui0); }
bool ReadGuiOK(ui::GetList& l, const std::string& t) { return run(l, t, guiOK); }
bool ReadGui1(ui::GetList& l, const std::string& t) { return run(l, t, gui1); }
bool ReadGui1(ui::GetList& l, const std::string& t, ui::KeyHandler handler) {
    // Works on a copy, since the shared row is const and must stay without a handler for the other
    // callers.
    Runner r = gui1;
    r.handler = std::move(handler);
    return run(l, t, r);
}
bool ReadGui2(ui::GetList& l, const std::string& t) { return run(l, t, gui1); }
bool ReadGui3(ui::GetList& l, const std::string& t) { return run(l, t, gui3); }
bool ReadGui4(ui::GetList& l, const std::string& t) { return run(l, t, gui4); }
bool ReadGuiE(ui::GetList& l, const std::string& t) { return run(l, t, guiE); }
bool ReadGuiTab(ui::GetList& l, const std::string& t) { return run(l, t, guiTab); }
bool ReadGuiEpfu(ui::GetList& l, const std::string& t) { return run(l, t, guiEpfu); }
bool ReadGuiBrowseE(ui::GetList& l, const std::string& t) { return run(l, t, browseE); }
bool ReadGuiPGDN(ui::GetList& l, const std::string& t) { return run(l, t, pgdn); }
bool ReadGuiPGDNunfit(ui::GetList& l, const std::string& t) { return run(l, t, pgdnUnfit); }
bool ReadGuiRadio(ui::GetList& l, const std::string& t) { return run(l, t, radio); }
bool ReadGuiPGDNNO(ui::GetList& l, const std::string& t) { return run(l, t, pgdnNo); }

}  // namespace veq
