#include "finance/rnrsuche.h"

#include "data/guards.h"
#include "dbf/workspace.h"
#include "finance/dunningtables.h"
#include "lookup/perssuches.h"
#include "lookup/pickwindow.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kOpen = "opsumme>0";

// The place of the receivables when the picker started, put back on every way out.
class ReceivablesPlace {
public:
    explicit ReceivablesPlace(dbf::WorkArea& a)
        : a_(a), order_(a.order()), filter_(a.filterText()), recno_(static_cast<std::uint32_t>(a.recno())) {}
    ~ReceivablesPlace() {
        a_.setFilter(filter_);
        a_.setOrder(order_);
        if (recno_ > 0) a_.goTo(recno_);
    }
    ReceivablesPlace(const ReceivablesPlace&) = delete;
    ReceivablesPlace& operator=(const ReceivablesPlace&) = delete;

private:
    dbf::WorkArea& a_;
    int order_;
    std::string filter_;
    std::uint32_t recno_;
};

// The filter of the open items whose short name begins with `prefix` (upper case, as
// typed under the entry's picture): a copy of the entry, not the live field.
std::string nameFilter(const std::string& prefix) {
    return "upper(left(fa," + std::to_string(xb::len(prefix)) + "))==\"" + prefix + "\" .and. " + kOpen;
}

// A name view is offered for an entry of letters that short names of open items begin
// with; one that could not be quoted, or that no name begins with, is a number.
bool nameView(dbf::WorkArea& ford, const std::string& entry) {
    if (entry.empty() || entry[0] < 'A' || entry[0] > 'Z' || entry.find('"') != std::string::npos) return false;
    // Sought in the short-name order, so that neither test walks the whole table.
    ford.setOrder(2);
    ford.setFilter(kOpen);
    if (!ford.seek(xb::Value(entry))) return false;
    ford.setFilter(nameFilter(entry));
    ford.seek(xb::Value(entry), true);
    return true;
}

struct Choice {
    std::string rnr, fa;
    void take(const dbf::WorkArea& ford) {
        rnr = ford.eof() ? std::string() : ford.fieldGet("RNR").text();
        fa = ford.eof() ? std::string() : ford.fieldGet("FA").text();
    }
};

int MyHandlerEM(const ui::Event& e, ui::Dialog& d, Choice& c) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    const int k = e.mp1;
    if (k == ui::key::Enter || k == 'E' || k == 'e') {
        c.take(ford);
        return ui::Confirmed;
    }
    if (k == ui::key::Esc) return ui::Cancelled;
    if ((k == 'S' || k == 's') && k != ui::key::F4) {
        dbf::workspace().select(area::FORD);
        perssuches();
        d.redraw();
        return ui::Swallow;
    }
    return ui::Default;
}

ui::Action sortBy(int n) {
    return [n](ui::Dialog& d) {
        dbf::workspace().select(area::FORD);
        neworder(n);
        d.redraw();
    };
}

}  // namespace

int neworder(int newindex) {
    dbf::WorkArea& a = dbf::workspace().current();
    a.setOrder(newindex);
    g<Session>().stype = newindex == 3 ? "S" : "C";
    a.goTop();
    return newindex;
}

bool rnrsuche(DunningEntry& e) {
    const KeepSelected keep;
    dbf::WorkArea& ford = dbf::workspace().select(area::FORD);
    const std::string entry = xb::alltrim(e.m_rnr);
    if (seekOpenInvoice(entry)) {
        e.m_rnr = xb::padr(ford.fieldGet("RNR").text(), 16);
        e.m_fa = ford.fieldGet("FA").text();
        return true;
    }
    const ReceivablesPlace place(ford);
    if (!nameView(ford, entry)) {
        ford.setOrder(6);
        ford.setFilter(kOpen);
        ford.seek(xb::Value(entry), true);
    }
    DialogState& d = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    d.titelzeile = "Bearbeitung des gewünschten Auftrags";
    s.browsetitel = "Rechnungsübersicht";
    d.wnr = "H2961";
    Choice c;
    PickWindow win;
    win.texts.push_back({1, 2, s.browsetitel, true, true});
    win.texts.push_back({1, 150, d.wnr, true, false});
    win.texts.push_back({2, 2, "Auswahl der gewünschten Rechnung", true, true});
    win.source = pickSource(ford, {{"Rechnungsnummer", "RNR", 15},
                                   {"Firma", "FA", 15},
                                   {"Fälligkeit", "FALLDAT", 8},
                                   {"R-Betrag", "RBETRAG", 10},
                                   {"OP-Summe", "OPSUMME", 10}});
    win.rows = w.wrow - 7;
    win.buttons = {okButton(), cancelButton(), searchButton(), helpButton(), {"F2 Kurzname", sortBy(2), std::nullopt},
                   {"F3 RNR", sortBy(6), std::nullopt}, {"F4 Fälligkeit", sortBy(3), std::nullopt}};
    win.hotKeys = {helpKey(), {ui::key::fn(2), sortBy(2)}, {ui::key::fn(3), sortBy(6)}, {ui::key::F4, sortBy(3)}};
    win.handler = [&c](const ui::Event& ev, ui::Dialog& dlg, ui::Item*) { return MyHandlerEM(ev, dlg, c); };
    const bool ok = runPickWindow(win, d.titelzeile);
    if (ok) {
        // The OK button confirms the row under the cursor as Enter does.
        if (c.rnr.empty() && !ford.eof()) c.take(ford);
        if (!c.rnr.empty()) {
            e.m_rnr = xb::padr(c.rnr, 16);
            e.m_fa = c.fa;
        }
    }
    return true;
}

}  // namespace veq
