#pragma once
// What the material and the wage article dialog share: captions that follow the values
// behind them, the button row with "F5 Druck", the read with the F5 key, and the refresh
// after a field rule.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/getlist.h"

namespace ui {
class Dialog;
}

namespace veq {

// Captions evaluated again at every refresh of the dialog.
class Captions {
public:
    // A text at (row, col) showing `text()`; answers the item for further settings.
    ui::Item& add(ui::GetList& list, double row, double col, std::function<std::string()> text);
    // Sets every caption of a list not yet shown (the values settled while it was built).
    void refresh(ui::GetList& list) const;
    // Sets every caption and shows the dialog's fields and captions anew.
    void refresh(ui::Dialog& dlg) const;
    // The same for the dialog that is running (nothing outside a read).
    void refresh() const;
    // A field rule that runs `rule`, refreshes, and answers what `rule` answered.
    ui::Rule rule(std::function<bool()> rule) const;

private:
    std::vector<std::pair<std::string, std::function<std::string()>>> captions_;
};

// The start of either dialog: ARTIKEL selected, its help id and frame text.
void beginArticleDialog(const std::string& rahmtext);
// OK, Abbruch and "F5 Druck" on the button row, and the closing text.
void articleButtons(ui::GetList& list, std::function<void()> druck);
// Runs an article dialog as ReadGuiTab does, with F5 printing; true when confirmed.
bool readArticleDialog(ui::GetList& list, const std::string& title, std::function<void()> druck);

}  // namespace veq
