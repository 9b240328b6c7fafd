#include "lookup/pickwindow.h"

#include "common/help.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/perssuches.h"
#include "lookup/pickerservices.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/lookup.h"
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

}  // namespace

int enterOrEsc(const ui::Event& e, ui::Dialog&, ui::Item*) {
    if (e.kind != ui::KeyboardEvent) return ui::Default;
    if (e.mp1 == ui::key::Enter) return ui::Confirmed;
    if (e.mp1 == ui::key::Esc) return ui::Cancelled;
    return ui::Default;
}

std::shared_ptr<ui::WorkAreaSource> pickSource(dbf::WorkArea& area, std::initializer_list<PickColumn> columns) {
    auto source = std::make_shared<ui::WorkAreaSource>(area);
    for (const PickColumn& c : columns) {
        ui::Column& col = source->addField(c.header, c.field, c.width);
        // The lines a running copy has taken show marked; the table itself is not written.
        if (std::string_view(c.field) == "M" && g<LookupState>().lineTaken)
            col.value = [&area, shown = col.value] {
                const auto& taken = g<LookupState>().lineTaken;
                return taken && taken(static_cast<std::uint32_t>(area.recno())) ? xb::Value(g<FirmSettings>().markzeichen)
                                                                                : shown();
            };
    }
    return source;
}

void pickHeading(PickWindow& w, const std::string& heading, double headingCol, double helpCol,
                 const std::string& tail, bool bold) {
    w.texts.push_back({1, headingCol, heading, bold, true});
    w.texts.push_back({1, helpCol, g<DialogState>().wnr + tail, bold, false});
}

PickButton okButton() { return {"OK", ui::ends(ui::Confirmed), std::nullopt}; }
PickButton cancelButton() { return {"Abbruch", ui::ends(ui::Cancelled), std::nullopt}; }
PickButton helpButton() {
    return {"F1 Hilfe",
            [](ui::Dialog& d) {
                helpme();
                d.redraw();
            },
            std::nullopt};
}
PickButton searchButton() {
    return {"S Suche",
            [](ui::Dialog& d) {
                perssuches();
                d.redraw();
            },
            std::nullopt};
}
std::pair<int, ui::Action> helpKey() {
    return {ui::key::F1, [](ui::Dialog&) { helpme(); }};
}

std::vector<PickButton> lineBrowseButtons() {
    return {okButton(), cancelButton(), searchButton(), helpButton(), {"F10 Kürzel", keyOverview, std::nullopt}};
}
std::vector<std::pair<int, ui::Action>> lineBrowseHotKeys() { return {helpKey(), {ui::key::fn(10), keyOverview}}; }

bool runPickWindow(PickWindow& w, const std::string& title) {
    const Workstation& ws = g<Workstation>();
    ui::GetList gl;
    for (const PickText& t : w.texts) {
        ui::Item& it = gl.text(t.row, t.col, t.text);
        if (t.bold) it.withFont(ws.textfont1);
        if (t.heading) it.withColours(ws.color1, std::nullopt);
    }
    w.source->setRowColours(ws.color7, ws.color8);
    gl.browse(3, 2, ws.wcol * ws.wx + ws.wx1 + w.extraWidth, w.rows.value_or(ws.wrow - 6) * ws.wy + ws.wy1, w.source)
        .withId(kBrowse)
        .withFont(ws.tabfont)
        .withCellEdit(w.editCells);
    const double step = ws.button1 + 3;
    for (std::size_t k = 0; k < w.buttons.size(); ++k)
        gl.button(w.buttonRow.value_or(ws.wrow - 1 - ws.vv), w.buttons[k].col.value_or(step * static_cast<double>(k)),
                  w.buttons[k].caption, w.buttons[k].action, ws.button1, 1)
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

TablePlace::TablePlace(dbf::WorkArea& area)
    : area_(area), order_(area.used() ? area.order() : 0), recno_(static_cast<std::uint32_t>(area.recno())) {}

void TablePlace::restore() {
    if (!area_.used()) return;
    area_.setOrder(order_);
    area_.goTo(recno_);
}

}  // namespace veq
