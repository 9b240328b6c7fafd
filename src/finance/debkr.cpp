#include "finance/debkr.h"

#include "common/help.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "lookup/perssuches.h"
#include "lookup/pickwindow.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {

namespace {

dbf::WorkArea& accounts() { return dbf::workspace().area(area::DEBKR); }

void takeAccount(DebtorAccountFields& f) {
    f.kontodf = xb::padr(accounts().fieldGet("KONTO").text(), 5);
    f.ktobezdf = accounts().fieldGet("KTOBEZ").text();
}

// The search box over the picker's order; a search cancelled there ends nothing.
void searchHere(ui::Dialog& d) {
    perssuches();
    d.redraw();
}

int debwahlHandler(const ui::Event& e, ui::Dialog& d, ui::Item*) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    const int k = e.mp1;
    if (k == ui::key::Enter || k == 'O' || k == 'o') return ui::Confirmed;
    if (k == ui::key::Esc || k == 'A' || k == 'a') return ui::Cancelled;
    if (k == 'S' || k == 's') {
        searchHere(d);
        return ui::Swallow;
    }
    if (k == 'Y' || k == 'y') {
        accounts().setOrder(1);
        d.redraw();
        return ui::Swallow;
    }
    return ui::Default;
}

}  // namespace

bool openDebkr() {
    dbf::workspace().select(area::DEBKR);
    if (!netopen("DEBKR", "S", 2, g<Network>().netdf, g<Folders>().faktpfad, {"DEBKR", "DEBKRN"}, "H")) return false;
    accounts().setOrder(1);
    return true;
}

bool seekAccount(const std::string& konto) {
    dbf::WorkArea& a = accounts();
    return a.seek(xb::Value(xb::padr(konto, 5))) && a.fieldGet("KONTO").text() == xb::padr(konto, 5);
}

bool debsuche1(DebtorAccountFields& f) {
    if (xb::blank(f.kontodf)) return debsuche(f);
    const KeepSelected keep;
    dbf::workspace().select(area::DEBKR);
    if (seekAccount(f.kontodf)) takeAccount(f);
    return true;
}

bool debsuche2(DebtorAccountFields& f) {
    if (xb::blank(f.kontodf)) return debsuche(f);
    const KeepSelected keep;
    dbf::workspace().select(area::DEBKR);
    if (seekAccount(f.kontodf)) takeAccount(f);
    else debsuche(f);
    return true;
}

bool debsuche(DebtorAccountFields& f) {
    const KeepSelected keep;
    dbf::workspace().select(area::DEBKR);
    if (xb::blank(f.kontodf) || !seekAccount(f.kontodf)) {
        if (!debwahl(f.kontodf)) {
            f.kontodf = std::string(5, ' ');
            g<DialogState>().esca = false;
            return true;
        }
    }
    takeAccount(f);
    return true;
}

bool debwahl(const std::string& swgdf) {
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    dbf::WorkArea& a = dbf::workspace().select(area::DEBKR);
    a.seek(xb::Value(swgdf), true);
    s.suchstring = std::string();
    d.wnr = d.wnr9 = "H0765    ";
    s.browsetitel = "Auswahl des Debitorenkontos        ";
    s.stype = "C";
    d.esca = false;
    PickWindow win;
    win.texts.push_back({1, 3, s.browsetitel, true, true});
    win.texts.push_back({1, 90, d.wnr, true, false});
    win.source = pickSource(a, {{"Deb.kto  ", "KONTO", 5}, {"Kontobezeichnung", "KTOBEZ", 40}});
    win.rows = w.wrow - 6;
    win.buttons = {okButton(), cancelButton(), helpButton()};
    win.hotKeys = {helpKey()};
    win.handler = debwahlHandler;
    const bool ok = runPickWindow(win, "Auswahl des Debitorenkontos");
    dbf::workspace().select(area::DEBKR);
    // Nothing under the cursor (an empty chart, or past its last account) is no choice.
    const bool chosen = ok && !a.eof();
    d.esca = !chosen;
    return chosen;
}

}  // namespace veq
