#include "lookup/pickwindow.h"

#include "common/help.h"
#include "data/readgui.h"
#include "lookup/perssuches.h"
#include "lookup/pickerservices.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"

namespace veq {

namespace {

constexpr const char* kBrowse = "oBrowse";

void keyOverview(ui::Dialog&) {
    if (const auto& overview = pickerServices().detailansicht) overview();
}

int enterOrEsc(const ui::Event& e, ui::Dialog&, ui::Item*) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    if (e.mp1 == ui::key::Enter) return ui::Confirmed;
    if (e.mp1 == ui::key::Esc) return ui::Cancelled;
    return ui::Default;
}

}  // namespace

PickButton okButton() { return {"OK", ui::ends(ui::Confirmed)}; }
PickButton cancelButton() { return {"Abbruch", ui::ends(ui::Cancelled)}; }
PickButton helpButton() {
    return {"F1 Hilfe", [](ui::Dialog& d) {
                helpme();
                d.redraw();
            }};
}
PickButton searchButton() {
    return {"S Suche", [](ui::Dialog& d) {
                perssuches();
                d.redraw();
            }};
}

std::vector<PickButton> lineBrowseButtons() {
    return {okButton(), cancelButton(), searchButton(), helpButton(), {"F10 Kürzel", keyOverview}};
}
std::vector<std::pair<int, ui::Action>> lineBrowseHotKeys() {
    return {{ui::key::F1, [](ui::Dialog&) { helpme(); }}, {ui::key::fn(10), keyOverview}};
}

bool runPickWindow(PickWindow& w, const std::string& title) {
    const Workstation& ws = g<Workstation>();
    ui::GetList gl;
    gl.text(w.headingRow, 2, w.heading).withColours(ws.color1, std::nullopt);
    if (w.showHelpId) gl.text(1, 120, g<DialogState>().wnr + "\u00a0\u00a0");
    w.source->setRowColours(ws.color7, ws.color8);
    gl.browse(3, 2, ws.wcol * ws.wx + ws.wx1, w.rows.value_or(ws.wrow - 6) * ws.wy + ws.wy1, w.source)
        .withId(kBrowse)
        .withFont(ws.tabfont);
    const double step = w.buttonStep > 0 ? w.buttonStep : ws.button1 + 3;
    for (std::size_t k = 0; k < w.buttons.size(); ++k)
        gl.button(ws.wrow - 1 - ws.vv, step * static_cast<double>(k), w.buttons[k].caption, w.buttons[k].action,
                  ws.button1, 1)
            .withFont(ws.textfont1);
    gl.text(w.marginRow.value_or(ws.wrow + ws.fa1 - 1), 0, "");

    ui::ReadOptions o = dialogOptions();
    o.reference = kBrowse;
    o.start = [](ui::Dialog& d) {
        d.setFocus(kBrowse);
        d.redraw();
    };
    const ui::KeyHandler handler = w.handler ? w.handler : enterOrEsc;
    o.handler = [hot = w.hotKeys, handler](const ui::Event& e, ui::Dialog& d, ui::Item* browse) {
        if (e.kind == ui::KeyboardEvent)
            for (const auto& [code, action] : hot)
                if (e.mp1 == code) {
                    action(d);
                    return ui::Swallow;
                }
        return handler(e, d, browse);
    };
    return ui::read(gl, title, o);
}

}  // namespace veq
