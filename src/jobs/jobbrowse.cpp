#include "jobs/jobbrowse.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/drives.h"
#include "common/help.h"
#include "state/areas.h"
#include "data/myhandler.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "jobs/auf_order.h"
#include "jobs/vdetail.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "ui/workarea_source.h"

namespace veq {

namespace {

using Act = std::function<void(ui::Dialog&)>;

struct Accelerator {
    int key;
    Act act;
};

std::shared_ptr<ui::WorkAreaSource> jobRows(dbf::WorkArea& jobs) {
    Workstation& w = g<Workstation>();
    auto src = std::make_shared<ui::WorkAreaSource>(jobs);
    const struct {
        const char* header;
        const char* field;
        int width;
    } columns[] = {
        {"Vorgang", "VORGANG", 6},   {"V", "V", 2},           {"A", "A", 2},
        {"R", "R", 2},               {"L", "L", 2},           {"G", "G", 2},
        {"AB", "AB", 2},             {"LS", "LS", 2},         {"KD-Nr.", "PERSNR", 5},
        {"Kundenkurzname", "KURZNAME", 15}, {"Projektbezeichnung", "PROJEKT", 15},
        {"Projektbez. 2", "PROJEKT2", 15},  {"Anlagedatum", "DATUM", 8}, {"Änderung", "UPDATE", 8},
    };
    for (const auto& c : columns) src->addField(c.header, c.field, c.width);
    src->setRowColours(w.color7, w.color8);
    return src;
}

// MyHandler4 takes the customer of the row under the cursor on every event it sees; an
// action of a button or hidden key shows it the row the action left.
void followCursor(ui::Dialog& d) { MyHandler4(ui::Event{ui::FocusEvent}, d, d.reference()); }

// After a sort or a search the browse shows its rows again from the current record.
Act thenRedraw(std::function<void()> fn) {
    return [fn = std::move(fn)](ui::Dialog& d) {
        fn();
        followCursor(d);
        d.redraw();
    };
}

Act order(int n) {
    return thenRedraw([n] { auf_order(n); });
}

// Moves the browse itself (the page keys), whichever item has the focus.
Act moveBrowse(std::function<void(ui::BrowseSource&, long page)> move) {
    return [move = std::move(move)](ui::Dialog& d) {
        ui::Item* b = d.reference();
        if (!b || !b->source) return;
        const long page = b->height > 1 ? static_cast<long>(b->height) - 1 : 10;
        move(*b->source, page);
        followCursor(d);
        d.redraw();
    };
}

std::vector<Accelerator> accelerators(const JobBrowseLook& look, const std::function<void()>& detail) {
    using ui::key::fn;
    std::vector<Accelerator> keys = {
        {fn(1), [](ui::Dialog&) { helpme(); }},
        {fn(2), order(1)},
        {fn(3), order(2)},
        {fn(4), order(3)},
        {fn(5), order(4)},
        {fn(6), order(5)},
        {fn(10), [detail](ui::Dialog&) { detail(); }},
    };
    if (look.pageKeys) {
        keys.push_back({ui::key::PgUp, moveBrowse([](ui::BrowseSource& s, long page) { s.skip(-page); })});
        keys.push_back({ui::key::PgDn, moveBrowse([](ui::BrowseSource& s, long page) { s.skip(page); })});
        keys.push_back({ui::key::withCtrl(ui::key::PgUp), moveBrowse([](ui::BrowseSource& s, long) { s.goTop(); })});
        keys.push_back({ui::key::withCtrl(ui::key::PgDn), moveBrowse([](ui::BrowseSource& s, long) { s.goBottom(); })});
    }
    return keys;
}

ui::KeyHandler handlerWith(std::vector<Accelerator> keys) {
    return [keys = std::move(keys)](const ui::Event& e, ui::Dialog& d, ui::Item* browse) {
        if (e.kind == ui::KeyboardEvent)
            for (const Accelerator& a : keys)
                if (a.key == e.mp1) {
                    a.act(d);
                    return ui::Swallow;
                }
        return MyHandler4(e, d, browse);
    };
}

struct Button {
    const char* caption;
    Act act;
};

std::vector<Button> buttons(const JobBrowseLook& look, const std::function<void()>& detail) {
    std::vector<Button> b = {
        {"OK", [](ui::Dialog& d) { eingabe(); d.end(ui::Confirmed); }},
        {"Abbruch", [](ui::Dialog& d) { abbruch(); d.end(ui::Cancelled); }},
        {"F1 Hilfe", [](ui::Dialog&) { helpme(); }},
        {"F2 Vorgang", order(1)},
        {"F3 Kurzname", order(2)},
        {"F4 Projekt", order(3)},
        {"F5 Datum", order(4)},
        {"F6 KD-Nr.", order(5)},
    };
    if (look.detailButton) b.push_back({"F10 Detail", [detail](ui::Dialog&) { detail(); }});
    const Button search{"S Suche", thenRedraw([] { aufsuches(); })};
    if (look.searchLast) b.push_back(search);
    else b.insert(b.begin() + 3, search);
    return b;
}

}  // namespace

const JobBrowseLook& documentBrowseLook() {
    static const JobBrowseLook look{"Anzeige der Aufträge", "H1001    ", 2, 120, true, "obrowse2", false, true, false};
    return look;
}

const JobBrowseLook& archiveBrowseLook() {
    static const JobBrowseLook look{"Anzeige der Aufträge im Archiv", "H31524       ", 2, 120, true, "obrowse2",
                                    false, true, false, false};
    return look;
}

const JobBrowseLook& allJobsLook() {
    static const JobBrowseLook look{"Anzeige der Aufträge      ", "H1001       ", 1, 100, false, "obrowse", true, false,
                                    true};
    return look;
}

bool runJobBrowse(const JobBrowseLook& look, int jobsArea, std::function<void()> detail) {
    if (!detail) detail = [] { vdetail(); };
    Session& ses = g<Session>();
    RunState& rs = g<RunState>();
    StartUp& su = g<StartUp>();
    FrameState& fr = g<FrameState>();
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    dbf::WorkArea& jobs = dbf::workspace().select(jobsArea);
    ds.wnr = look.helpId;
    ses.browsetitel = look.titel;
    ds.titelzeile = ses.browsetitel;
    ds.esca = false;

    ui::GetList list;
    list.text(1, 2, ses.browsetitel).withFont(w.textfont1).withColours(w.color1, std::nullopt);
    list.text(2, 2, "Auswahl eines Auftrags mit OK" + std::string(11, ' '))
        .withFont(w.textfont1)
        .withColours(w.color1, std::nullopt);
    ui::Item& help = list.text(look.helpRow, look.helpCol, ds.wnr).withFont(w.textfont1);
    if (look.colouredHelp) help.withColours(w.color1, std::nullopt);
    fr.wrow1 = w.wrow - 6;
    w.fa = w.fa1 - 1;
    su.ovar = look.browseId;
    list.browse(3, 2, w.wcol * w.wx + w.wx1, fr.wrow1 * w.wy + w.wy1, jobRows(jobs))
        .withId(look.browseId)
        .withFont(w.tabfont);
    rs.i = su.df;
    const double width = look.widerButtons ? w.button1 + rs.i : w.button1;
    const std::vector<Button> bar = buttons(look, detail);
    for (std::size_t n = 0; n < bar.size(); ++n)
        list.button(w.wrow - 1 - w.vv, (w.button1 + 3) * static_cast<double>(n), bar[n].caption, bar[n].act, width, 1)
            .withFont(w.textfont1);
    list.text(w.wrow + w.fa, 0, "");

    ui::ReadOptions o = dialogOptions();
    o.handler = handlerWith(accelerators(look, detail));
    o.reference = look.browseId;
    o.start = [](ui::Dialog& d) {
        if (ui::Item* b = d.reference()) d.setFocus(*b);
        d.redraw();
    };
    ds.lStatus = ui::read(list, ds.titelzeile, std::move(o));
    list.clear();
    return ds.lStatus;
}

}  // namespace veq
