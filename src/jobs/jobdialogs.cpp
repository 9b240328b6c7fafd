#include "jobs/jobdialogs.h"

#include "data/netfunkt.h"
#include "data/readgui.h"
#include "frame/globals.h"
#include "jobs/aufsuch.h"
#include "ui/read.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

ui::Rule jaNein(const std::string& answer) {
    return [&answer] { return answer == "J" || answer == "N"; };
}

bool askJN(const std::vector<std::string>& lines, std::string& answer, const std::string& title) {
    const Globals& G = g();
    ui::GetList list;
    list.text(1, 60, G.wnr);
    double row = 3;
    for (const std::string& line : lines) list.text(row++, 5, line);
    const std::string& last = lines.empty() ? std::string() : lines.back();
    answer = xb::padr(answer, 1);
    list.get(row - 1 + G.hz, 5 + static_cast<double>(xb::len(last)) + 2, ui::anchor(answer, "antwort"), "!")
        .withValid(jaNein(answer));
    return ReadGui(list, title);
}

ui::Item& rangeField(ui::GetList& list, double row, double col, double& var, const char* reihe,
                     std::function<void()> after) {
    const std::string name = reihe[0] == '1' ? "vordf1" : "vordf2";
    return list.get(row, col, ui::anchor(var, name), "99999").withValid([reihe, after = std::move(after)] {
        aufsuch1(reihe);
        if (after) after();
        if (ui::Dialog* d = ui::runningDialog()) d->refresh();
        return true;
    });
}

namespace {
template <class Lock>
bool givingUp(Lock lock) {
    Globals& G = g();
    const std::string abbart = G.abbart;
    G.abbart = "H";
    const bool locked = lock();
    G.abbart = abbart;
    return locked;
}
}  // namespace

bool reclockOrSkip() { return givingUp(reclock); }
bool fillockOrSkip() { return givingUp(fillock); }

}  // namespace veq
