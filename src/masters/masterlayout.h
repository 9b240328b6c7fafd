#pragma once
// The rows of the customer and supplier dialogs: prompts and entry fields at the
// dialog's columns, bound to the locked record itself or to a copy the save writes back.
#include <string>

#include "dbf/workspace.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"

namespace veq {

// Base columns of the right-hand prompt and entry pairs.
inline constexpr double a2 = 75, a3 = 104, a4 = 145, a5 = 155;

class MasterLayout {
public:
    MasterLayout(ui::GetList& list, dbf::WorkArea& record) : list_(list), record_(record), w_(g<Workstation>()) {}
    // A column of the right-hand pairs, scaled by the workstation.
    double scaled(double c) const { return c * w_.wx + w_.wx1; }
    ui::Item& prompt(double row, double col, const std::string& text, bool coloured = true) {
        ui::Item& t = list_.text(row, col, text);
        if (coloured) t.withColours(w_.color1, w_.color2);
        return t;
    }
    // An entry of a field of the record, edited in place.
    ui::Item& field(double row, double col, const std::string& name, std::string picture = {}) {
        return list_.get(row + w_.hz, col, ui::fieldAnchor(record_, name), std::move(picture));
    }
    // An entry of a copy under its dialog name.
    template <typename Var>
    ui::Item& copy(double row, double col, Var& var, const std::string& name, std::string picture = {}) {
        return list_.get(row + w_.hz, col, ui::anchor(var, name), std::move(picture));
    }

private:
    ui::GetList& list_;
    dbf::WorkArea& record_;
    Workstation& w_;
};

// Every field a check may have changed is shown again.
inline bool shownAgain() {
    if (ui::Dialog* d = ui::runningDialog()) {
        d->refresh();
        d->redraw();
    }
    return true;
}

}  // namespace veq
