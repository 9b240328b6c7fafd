/*
 * Lets the user pick a customer, archived customer or supplier in a browse window and hands the
 * chosen number back. perssuch selects and positions the table and runList builds the window;
 * buttons and hot keys both lead to act, which works on the table and redraws, or ends the dialog
 * with 6 (confirmed) or 5 (not). perssuch then publishes the record under the cursor in the shared
 * state, or puts the old order and record back. The search box, w_order and ispersnr work on the
 * current area, so the list's table must be selected again after calls that may change it.
 */
#include "lookup/perssuch.h"

#include <memory>
#include <vector>

#include "common/help.h"
#include "data/myhandler.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/detail.h"
#include "lookup/fields.h"
#include "lookup/perscolumns.h"
#include "lookup/perssuches.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "ui/workarea_source.h"
#include "xb/text.h"

namespace veq {

namespace {

namespace key = ui::key;

// Which list runs: it decides texts, columns, buttons and keys.
struct Kind {
    // perssuch sets the other two flags only when this one is false, so a supplier list is neither
    // archived nor named.
    bool suppliers = false;
    bool archive = false;
    bool named = false;  // customers with name and first name of their own
};

// The lists in which a button or key exists. This is separate from offered, which disables an
// existing button while its function is not registered.
enum class Shown {
    All,
    Customers,
    CustomersNamed,         // the name switch "J"
    CustomersUnnamed,
    LiveCustomersUnnamed,   // not the archive
    LiveCustomersNamed,
    LiveCustomersOrSuppliers,
    Suppliers,
};

// Example: for archived customers with names of their own, CustomersNamed is true but
// LiveCustomersNamed is false, so F7 to F9 keep their buttons while "F11 Neuer Kunde" disappears.
bool shownIn(Shown s, const Kind& k) {
    switch (s) {
        case Shown::All: return true;
        case Shown::Customers: return !k.suppliers;
        case Shown::CustomersNamed: return !k.suppliers && k.named;
        case Shown::CustomersUnnamed: return !k.suppliers && !k.named;
        case Shown::LiveCustomersUnnamed: return !k.suppliers && !k.named && !k.archive;
        case Shown::LiveCustomersNamed: return !k.suppliers && k.named && !k.archive;
        case Shown::LiveCustomersOrSuppliers: return k.suppliers || !k.archive;
        case Shown::Suppliers: return k.suppliers;
    }
    return false;
}

// Detail belongs to the button and DetailRedraw to the F10 key, which also repaints the list
// afterwards.
enum class Do {
    Confirm, Cancel, Search, Help, Order, Detail, DetailRedraw, New, FullText, Office, Letter, Mail, Web, Top, Bottom
};

struct Act {
    Do what;
    // Sort order handed to w_order; act reads it for Do::Order alone.
    int order = 0;
};

// The window's state while it runs.
struct ListRun {
    dbf::WorkArea& area;
    Kind kind;
};

// The functions of other subsystems the actions call by name; an action whose function
// is not registered does nothing (its button is disabled).
std::string neededFunction(Do d, const Kind& k) {
    // An empty answer means that the action needs no registered function. The text, argument
    // included, goes unchanged to both available and callAction, so a function must be registered
    // under exactly this spelling.
    switch (d) {
        case Do::New: return k.suppliers ? "ldaterf" : "pdaterf";
        case Do::FullText: return k.suppliers ? "pvollsuch(\"L\")" : "pvollsuch(\"K\")";
        case Do::Office: return "poffice";
        case Do::Letter: return "voffice";
        case Do::Mail: return "pmail";
        case Do::Web: return "purl";
        default: return {};
    }
}

// Asked twice: by the button to enable itself and by act before it runs. Without the second check
// a hot key would still start an action whose button is disabled.
bool offered(Do d, const Kind& k) {
    const std::string f = neededFunction(d, k);
    return f.empty() || available(f);
}

// The full-text search: with hits, its result table stands on the person picked there;
// the list's table is positioned on that number, and the list ends confirmed. Without
// hits, or when that search was left with Esc, the list stays open.
bool fullText(ListRun& r) {
    auto& ws = dbf::workspace();
    // Cleared first, so that an Esc from an earlier dialog is not taken for leaving this search.
    g<DialogState>().esca = false;
    callAction(neededFunction(Do::FullText, r.kind));
    dbf::WorkArea& result = ws.current();
    // The current area is whatever the search left selected. Its record counts as a hit only if
    // that area is PTEMP, the search was not left with Esc, and the table is open and not at its
    // end.
    const bool hits = ws.selected() == area::PTEMP && !g<DialogState>().esca && result.used() && !result.eof();
    const double number = hits ? valOf(result.fieldGet("PERSNR").text()) : 0;
    // Cleared again, because leaving the search must not look to the caller like cancelling the
    // list.
    g<DialogState>().esca = false;
    ws.select(r.area.number());
    if (!hits) return false;
    // Order 1 is the number order, in which the person is sought. A number missing from the list's
    // table gives false, and the list stays open.
    r.area.setOrder(1);
    return recordOfNumber(r.area, personNumber(r.kind.suppliers), number);
}

// The hand-overs take the customer area `pselect` (161 while the archive list runs,
// so that they act on the archived record under the cursor) or the suppliers; the list's
// table is selected again afterwards.
void handOver(ListRun& r, Do d) {
    // The reference makes the assignment below write the shared `pselect` itself; the destructor
    // puts the old value back however the function is left, exceptions included.
    struct CustomerArea {
        double& pselect;
        const double before = pselect;
        ~CustomerArea() { pselect = before; }
    } area{g<FrameState>().pselect};
    if (!r.kind.suppliers) area.pselect = r.area.number();
    // Puts the number under the cursor into `persnrdf` before the call. It reads the current area,
    // so it must run while the list's table is still selected.
    if (d == Do::Letter) ispersnr();
    callAction(neededFunction(d, r.kind));
    dbf::workspace().select(r.area.number());
}

void act(ui::Dialog& d, ListRun& r, const Act& a) {
    // Hot keys arrive here without passing the button's enable condition.
    if (!offered(a.what, r.kind)) return;
    switch (a.what) {
        case Do::Confirm: d.end(6); return;
        case Do::Cancel:
            // Marks a real cancel. A new record that was not saved also ends with 5 but does not
            // set `esca` here.
            g<DialogState>().esca = true;
            d.end(5);
            return;
        case Do::Search:
            perssuchesx();
            d.redraw();
            return;
        case Do::Help: helpme(); return;
        case Do::Order:
            w_order(a.order);
            d.redraw();
            return;
        case Do::Detail: detail(); return;
        case Do::DetailRedraw:
            detail();
            d.redraw();
            return;
        // On success pdatneu or ldatneu has already put the table on the new record, so ending
        // with 6 makes perssuch take it like a record picked by hand.
        case Do::New: {
            // A record the entry did not save is no selection.
            const bool saved = r.kind.suppliers ? ldatneu() : pdatneu();
            d.end(saved ? 6 : 5);
            return;
        }
        case Do::FullText:
            // A hit has moved the list's table to the person, so confirming takes that record.
            if (fullText(r)) d.end(6);
            else d.redraw();
            return;
        case Do::Office:
        case Do::Letter:
        case Do::Mail:
        case Do::Web:
            handOver(r, a.what);
            d.redraw();
            return;
        case Do::Top:
            r.area.goTop();
            d.redraw();
            return;
        case Do::Bottom:
            r.area.goBottom();
            d.redraw();
            return;
    }
}

// One button of the window. The position is computed from two step widths, because normal and wide
// buttons share a row.
struct Button {
    const char* caption;
    bool secondRow;
    double column;  // in s1 = button1 + hv, plus `extra`
    // Example: with s1 = 10 and s2 = 15, "SH F8 Mail" (column 1, s2 2) stands at 1 * 10 + 2 * 15 =
    // 40.
    double s2;      // further columns of s2 = button2 + hv
    double extra;
    bool wide;
    Shown shown;
    Act action;
};

// Captions may occur more than once, since the place depends on the list: F9 stands in column 10
// for named customers, where F7 and F8 take 8 and 9, but in column 8 for the others. Rows that
// share a place must have Shown values that exclude each other.
const std::vector<Button> buttons = {
    {"OK", false, 0, 0, 0, false, Shown::All, {Do::Confirm}},
    {"S Suche", false, 1, 0, 0, false, Shown::All, {Do::Search}},
    {"F1 Hilfe", false, 2, 0, 0, false, Shown::All, {Do::Help}},
    {"F2 Nummer ", false, 3, 0, 0, false, Shown::All, {Do::Order, 3}},
    {"F3 Kurzname ", false, 4, 0, 0, false, Shown::All, {Do::Order, 2}},
    {"F4 Ort", false, 5, 0, 0, false, Shown::All, {Do::Order, 5}},
    {"F5 PLZ", false, 6, 0, 0, false, Shown::Customers, {Do::Order, 4}},
    {"F6 Straße", false, 7, 0, 0, false, Shown::Customers, {Do::Order, 6}},
    {"F7 Name", false, 8, 0, 0, false, Shown::CustomersNamed, {Do::Order, 8}},
    {"F8 Vorname", false, 9, 0, 0, false, Shown::CustomersNamed, {Do::Order, 9}},
    {"F9 Telefon  ", false, 10, 0, 0, false, Shown::CustomersNamed, {Do::Order, 7}},
    {"F9 Telefon  ", false, 8, 0, 0, false, Shown::CustomersUnnamed, {Do::Order, 7}},
    {"F10 Detail", false, 9, 0, 0, false, Shown::CustomersUnnamed, {Do::Detail}},
    {"F11 Neuer Kunde", false, 10, 0, 0, true, Shown::LiveCustomersUnnamed, {Do::New}},
    {"F5 LKZ", false, 6, 0, 0, false, Shown::Suppliers, {Do::Order, 4}},
    {"F6 Firma", false, 7, 0, 0, false, Shown::Suppliers, {Do::Order, 6}},
    {"F9 Telefon  ", false, 8, 0, 0, false, Shown::Suppliers, {Do::Order, 7}},
    {"F10 Detail", false, 9, 0, 0, false, Shown::Suppliers, {Do::Detail}},
    {"F11 Neuer Lieferer", false, 10, 0, 0, true, Shown::Suppliers, {Do::New}},
    {"F12 Volltextsuche", false, 11, 0, 4, true, Shown::Suppliers, {Do::FullText}},
    {"Abbruch", true, 0, 0, 0, false, Shown::All, {Do::Cancel}},
    {"SH F6 Office", true, 1, 0, 0, true, Shown::All, {Do::Office}},
    {"SH F7 Briefvorlage", true, 1, 1, 0, true, Shown::All, {Do::Letter}},
    {"SH F8 Mail", true, 1, 2, 0, true, Shown::All, {Do::Mail}},
    {"SH F9 Internet", true, 1, 3, 0, true, Shown::All, {Do::Web}},
    {"F10 Detail", true, 8, 0, 0, false, Shown::LiveCustomersNamed, {Do::Detail}},
    {"F11 Neuer Kunde", true, 9, 0, 0, true, Shown::LiveCustomersNamed, {Do::New}},
    {"F12 Volltextsuche", true, 10, 0, 4, true, Shown::LiveCustomersNamed, {Do::FullText}},
};

struct HotKey {
    int code;      // for letters: the upper-case letter, either case counts
    Shown shown;
    Act action;
};

// The keys carry their own Shown value, independent of the button's. F5 and F6 need one row for
// both kinds of list, because customers and suppliers use the same order numbers 4 and 6 for
// different fields.
const std::vector<HotKey> kHotKeys = {
    {'A', Shown::All, {Do::Cancel}},
    {'O', Shown::All, {Do::Confirm}},
    {'S', Shown::All, {Do::Search}},
    {key::fn(1), Shown::All, {Do::Help}},
    {key::fn(2), Shown::All, {Do::Order, 3}},
    {key::fn(3), Shown::All, {Do::Order, 2}},
    {key::fn(4), Shown::All, {Do::Order, 5}},
    {key::fn(5), Shown::All, {Do::Order, 4}},
    {key::fn(6), Shown::All, {Do::Order, 6}},
    {key::fn(7), Shown::CustomersNamed, {Do::Order, 8}},
    {key::fn(8), Shown::CustomersNamed, {Do::Order, 9}},
    {key::fn(9), Shown::All, {Do::Order, 7}},
    {key::fn(10), Shown::All, {Do::DetailRedraw}},
    {key::fn(11), Shown::LiveCustomersOrSuppliers, {Do::New}},
    {key::fn(12), Shown::LiveCustomersOrSuppliers, {Do::FullText}},
    {key::shift(key::fn(6)), Shown::All, {Do::Office}},
    {key::shift(key::fn(7)), Shown::All, {Do::Letter}},
    {key::shift(key::fn(8)), Shown::All, {Do::Mail}},
    {key::shift(key::fn(9)), Shown::All, {Do::Web}},
    {key::withCtrl(key::PgUp), Shown::All, {Do::Top}},
    {key::withCtrl(key::PgDn), Shown::All, {Do::Bottom}},
};

bool matches(const HotKey& h, int code) {
    // Codes below 128 stand for letters: a typed "s" is raised to "S" and matches. Other codes are
    // compared exactly.
    if (h.code < 128 && key::isChar(code))
        return xb::upperChar(static_cast<char32_t>(code)) == static_cast<char32_t>(h.code);
    return h.code == code;
}

// MyHandler4A sees the event first, and an answer other than 1 is final. Hot keys are tried only
// for keyboard events it let through.
int listHandler(const ui::Event& e, ui::Dialog& d, ui::Item* browse, ListRun& r) {
    const int code = MyHandler4A(e, d, browse);
    if (code != 1 || e.kind != ui::KeyboardEvent) return code;
    for (const HotKey& h : kHotKeys) {
        if (!matches(h, e.mp1) || !shownIn(h.shown, r.kind)) continue;
        act(d, r, h.action);
        // The action may have ended the dialog, and then its end code must be passed on. Otherwise
        // the key is swallowed so that it has no second effect.
        return d.ended() ? d.endCode() : ui::Swallow;
    }
    // No row fits, for example F7 in a list without names: the key is handled as usual.
    return 1;
}

struct Texts {
    std::string heading, title, helpId;
};

// Suppliers are tested first, then the archive; the last return serves the live customers.
Texts textsOf(const Kind& k) {
    const std::string tail = "    " + xb::kHardBlank + xb::kHardBlank + xb::kHardBlank;
    if (k.suppliers)
        return {"Anzeige der Lieferer der Liefererstammdatei" + tail, "Auswahl des Lieferers für diese Eingabe   ",
                xb::padr("H0603", 12)};
    const std::string title = "Auswahl des Kunden für diese Eingabe  ";
    if (k.archive)
        return {"Anzeige der Kunden der Kundenstammdatei im Archiv   " + xb::kHardBlank + xb::kHardBlank + xb::kHardBlank, title,
                xb::padr("H31580", 12)};
    return {"Anzeige der Kunden der Kundenstammdatei" + tail, title, xb::padr("H0502", 11)};
}

// Builds and runs the window; answers whether it ended confirmed.
bool runList(ListRun& r) {
    const Workstation& w = g<Workstation>();
    const Texts t = textsOf(r.kind);
    g<DialogState>().wnr = t.helpId;
    if (r.kind.suppliers) g<DialogState>().wnr9 = g<DialogState>().wnr;
    g<Session>().browsetitel = t.heading;
    g<LookupState>().suchorder = 1;
    // Cleared at the start, so that a set flag after the run comes from this run.
    g<DialogState>().esca = false;
    g<FrameState>().ctitle = t.title;
    g<LookupState>().svoffice = "S";
    // Leaves room for the two button rows: with `wrow` 30 the browse is sized from row 23, and the
    // buttons stand at 27.5 and 29.
    g<FrameState>().wrow1 = w.wrow - 7;
    g<StartUp>().ovar = "obrowse";
    g<RunState>().i = g<StartUp>().df;
    g<Workstation>().fa = w.fa1 - 1;

    ui::GetList list;
    list.text(1, 2, g<Session>().browsetitel).withColours(w.color1, std::nullopt);
    list.text(1, 120, g<DialogState>().wnr + xb::kHardBlank + xb::kHardBlank);
    auto source = std::make_shared<ui::WorkAreaSource>(r.area);
    source->setRowColours(w.color7, w.color8);
    addPersColumns(*source, r.kind.suppliers, r.kind.named);
    // The id given here must match the one used as `reference` and in the start function below.
    list.browse(3, 2, w.wcol * w.wx + w.wx1, g<FrameState>().wrow1 * w.wy + w.wy1, source)
        .withId("oBrowse")
        .withFont(w.tabfont);
    const double s1 = w.button1 + w.hv, s2 = w.button2 + w.hv;
    for (const Button& b : buttons) {
        if (!shownIn(b.shown, r.kind)) continue;
        // Copied into the callbacks, which run later, inside ui::read. `r` may be captured by
        // reference because it belongs to perssuch and outlives the dialog.
        const Act a = b.action;
        const Kind kind = r.kind;
        const double row = b.secondRow ? w.wrow - 1 : w.wrow - 2.5;
        list.button(row, b.column * s1 + b.s2 * s2 + b.extra, b.caption, [&r, a](ui::Dialog& d) { act(d, r, a); },
                    b.wide ? w.button2 : w.button1, 1)
            .withFont(w.textfont1)
            .withWhen([a, kind] { return offered(a.what, kind); });
    }
    list.text(w.wrow, 0, "");

    ui::ReadOptions o = dialogOptions();
    o.reference = "oBrowse";
    o.handler = [&r](const ui::Event& e, ui::Dialog& d, ui::Item* b) { return listHandler(e, d, b, r); };
    // Puts the focus on the browse instead of a button, so that the cursor keys move through the
    // list from the start.
    o.start = [](ui::Dialog& d) {
        if (ui::Item* b = d.item("oBrowse")) {
            d.redraw();
            d.setFocus(*b);
        }
    };
    return ui::read(list, g<FrameState>().ctitle, o);
}

// Where the table stood before the call, with its sort order. The end of the table is kept as a
// flag, since no record stands there.
struct OrderAndRecord {
    int order = 0;
    std::uint32_t recno = 0;
    bool eof = true;
};

OrderAndRecord orderAndRecordOf(dbf::WorkArea& a) { return {a.order(), static_cast<std::uint32_t>(a.recno()), a.eof()}; }

void restoreOrderAndRecord(dbf::WorkArea& a, const OrderAndRecord& p) {
    a.setOrder(p.order);
    // One past the last record is the end of the table: with 250 records it goes to 251.
    a.goTo(p.eof ? a.recCount() + 1 : p.recno);
}

// The number the entry dialog saved, taken when the table (of suppliers or customers) has it.
bool newRecord(const char* entry, bool suppliers) {
    auto& ws = dbf::workspace();
    dbf::WorkArea& a = ws.current();
    // Without an open table there is no number to propose, and the entry dialog is not started.
    if (!a.used()) return false;
    a.setOrder(1);
    a.goBottom();
    // In number order the last record has the highest number: after 417 the entry dialog is
    // offered 418, in an empty table 1.
    g<Session>().persnrdf = a.eof() ? 1 : valOf(a.fieldGet("PERSNR").text()) + 1;
    // While this is set, a perssuch called from the entry dialog answers at once and opens no
    // second window.
    g<FrameState>().bridge3 = true;
    callAction(entry);
    g<FrameState>().bridge3 = false;
    // The entry dialog may have left another area selected.
    ws.select(a.number());
    a.setOrder(1);
    // The proposal stays in `persnrdf` if the entry leaves it alone, so a positive number is no
    // proof of saving; the record must also be found in the table.
    return g<Session>().persnrdf > 0 && recordOfNumber(a, personNumber(suppliers), g<Session>().persnrdf);
}

}  // namespace

xb::Value perssuch(const std::string& p_persnrsuch, int indexord, int pselect) {
    LookupState& L = g<LookupState>();
    auto& ws = dbf::workspace();
    // Taken before the select below, which changes the current area.
    g<JobContext>().selealt = ws.selected();
    L.carchiv = pselect == area::APERSDAT;
    const bool suppliers = g<Session>().faktart != "K";
    dbf::WorkArea& a = ws.select(suppliers ? area::LIEFDAT : pselect);
    if (!a.used()) return xb::Value(false);
    L.persalias = a.alias();
    g<Session>().stype = "C";
    // Remembered before setOrder and the seek, so that a cancelled list can go back to the
    // caller's order and record.
    const OrderAndRecord before = orderAndRecordOf(a);
    a.setOrder(indexord);
    positionBrowse(a, xb::Value(p_persnrsuch));
    // Leaves before the window is built. Order and position stay as the seek left them, and the
    // answer is a number, whereas a confirmed list answers with text.
    if (g<FrameState>().bridge3) {
        L.p_persnrdf = g<Session>().persnrdf;
        return numberValue(g<Session>().persnrdf);
    }

    // Kept in shared state, not in a local. A nested call from the entry dialog does not overwrite
    // it, because it returns above while `bridge3` is set.
    L.mitname1 = g<RunState>().mitname;
    if (suppliers) g<RunState>().mitname = "N";
    // `carchiv` follows `pselect` even for suppliers, so it is masked here.
    ListRun run{a, Kind{suppliers, !suppliers && L.carchiv, !suppliers && g<RunState>().mitname == "J"}};
    const bool confirmed = runList(run);
    g<RunState>().mitname = L.mitname1;

    ws.select(a.number());
    // Confirming an empty list leaves the table at its end and counts as no choice.
    if (!confirmed || a.eof()) {
        restoreOrderAndRecord(a, before);
        return xb::Value(false);
    }
    // The field text is handed back as stored, while the shared numbers get its numeric value.
    const std::string persnr = a.fieldGet("PERSNR").text();
    const double n = valOf(persnr);
    g<FrameState>().capp = "N";
    g<Session>().persnrdf = L.p_persnr = g<JobContext>().al_persnr = n;
    L.cpersnrdf = persnr;
    // Sorting, the full-text search or a new record may have changed the order; the caller gets
    // the one it asked for.
    a.setOrder(indexord);
    return xb::Value(persnr);
}

int w_order(int newindex) {
    dbf::WorkArea& a = dbf::workspace().current();
    a.setOrder(newindex);
    g<LookupState>().suchorder = newindex;
    g<Session>().stype = "C";
    static const char* const captions[] = {"Kurzname", "Nummer", "PLZ", "Ort", "Straße", "Telefon"};
    // The captions begin with order 2, so order 4 takes captions[2], "PLZ". The range test keeps
    // the index inside the array; other orders do not replace the title.
    if (newindex >= 2 && newindex <= 7)
        g<FrameState>().ctitle =
            std::string("Auswahl des Kunden für diese Eingabe - Sortierung: ") + captions[newindex - 2];
    g<FrameState>().ctitle += '\x06';
    a.goTop();
    return newindex;
}

// The box's own answer (cancelled or sought) is dropped; act redraws the list in either case.
bool perssuchesx() {
    if (g<Session>().faktart == "L") perssuches1A();
    else perssuches1();
    return true;
}

bool ispersnr() {
    dbf::WorkArea& a = dbf::workspace().current();
    // Gives 0 when no table is open or it stands at its end.
    g<Session>().persnrdf = a.used() && !a.eof() ? valOf(a.fieldGet("PERSNR").text()) : 0;
    return true;
}

// Both expect their table to be the current area already; the flag merely tells the number search
// which kind of person it looks for.
bool pdatneu() { return newRecord("pdaterf", false); }
bool ldatneu() { return newRecord("ldaterf", true); }

}  // namespace veq
