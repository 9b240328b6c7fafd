/*
 * Builds and runs the parts common to the article dialogs. Captions keeps a text function for each
 * caption under an item id; every refresh calls these functions again, and a rule wrapped by
 * rule() triggers that refresh after each check. The F5 print action is passed both to
 * articleButtons and to readArticleDialog, for the mouse and for the key.
 */
#include "masters/articledialog.h"

#include "common/dialogkit.h"
#include "data/myhandler.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/dialog.h"
#include "ui/keys.h"
#include "ui/read.h"

namespace veq {

ui::Item& Captions::add(ui::GetList& list, double row, double col, std::function<std::string()> text) {
    // The id comes from the number of captions so far: ANZEIGE_1, ANZEIGE_2 and so on. Two
    // Captions objects feeding one list would therefore produce the same ids.
    const std::string id = "ANZEIGE_" + std::to_string(captions_.size() + 1);
    ui::Item& it = list.text(row, col, text()).withId(id);
    captions_.emplace_back(id, std::move(text));
    return it;
}

void Captions::refresh(ui::GetList& list) const {
    for (const auto& [id, text] : captions_)
        if (ui::Item* it = list.find(id)) it->caption = text();
}

void Captions::refresh(ui::Dialog& dlg) const {
    for (const auto& [id, text] : captions_)
        if (ui::Item* it = dlg.item(id)) it->caption = text();
    dlg.refresh();
    dlg.redraw();
}

void Captions::refresh() const {
    if (ui::Dialog* dlg = ui::runningDialog()) refresh(*dlg);
}

ui::Rule Captions::rule(std::function<bool()> rule) const {
    // The returned rule holds a pointer to this object, so the Captions must outlive the list that
    // uses it. The refresh also runs after a refusal, since the rule may have changed values
    // before it answered false.
    return [this, rule = std::move(rule)] {
        const bool ok = rule();
        refresh();
        return ok;
    };
}

void beginArticleDialog(const std::string& rahmtext) {
    Workstation& w = g<Workstation>();
    dbf::workspace().select(area::ARTIKEL);
    g<DialogState>().wnr = "H0005";
    w.w_rahmtext1 = rahmtext;
    w.w_rahmtext2.clear();
}

void articleButtons(ui::GetList& list, std::function<void()> druck) {
    const Workstation& w = g<Workstation>();
    standardButtons(list);
    // The column depends on the button width: with button1 at 10 it is (10 + 3) * 2 = 26.
    list.button(w.wrow - 1 - w.vv, (w.button1 + 3) * 2, "F5 Druck", [druck](ui::Dialog&) { druck(); },
                w.button1, 1)
        .withFont(w.textfont1);
    closingText(list);
}

bool readArticleDialog(ui::GetList& list, const std::string& title, std::function<void()> druck) {
    ui::ReadOptions o = dialogOptions();
    o.handler = [druck](const ui::Event& e, ui::Dialog& dlg, ui::Item* ref) {
        if (e.kind == ui::KeyboardEvent && e.mp1 == ui::key::fn(5)) {
            druck();
            // Swallow ends the handling of F5 here; other events go on to MyHandlerTAB.
            return ui::Swallow;
        }
        return MyHandlerTAB(e, dlg, ref);
    };
    DialogState& ds = g<DialogState>();
    ds.lStatus = ui::read(list, title, std::move(o));
    // The result is already in lStatus when the list is emptied; the caller has to fill the list
    // again before another read.
    list.clear();
    return ds.lStatus;
}

}  // namespace veq
