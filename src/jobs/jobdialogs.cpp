#include "jobs/jobdialogs.h"

#include "common/dialogkit.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/network.h"
#include "state/workstation.h"
#include "jobs/aufsuch.h"
#include "state/jobcontext.h"
#include "ui/read.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

bool askJN(const std::vector<std::string>& lines, std::string& answer, const std::string& title) {
    ui::GetList list;
    list.text(1, 60, g<DialogState>().wnr);
    double row = 3;
    for (const std::string& line : lines) list.text(row++, 5, line);
    const std::string& last = lines.empty() ? std::string() : lines.back();
    answer = xb::padr(answer, 1);
    list.get(row - 1 + g<Workstation>().hz, 5 + static_cast<double>(xb::len(last)) + 2, ui::anchor(answer, "antwort"), "!")
        .withValid(oneOf(answer, "JN"));
    return ReadGui(list, title);
}

void rangeFields(ui::GetList& list, RangePrompt lower, RangePrompt upper, std::function<void()> afterUpper) {
    JobContext& js = g<JobContext>();
    auto field = [&list](const RangePrompt& p, double& var, const char* reihe, std::function<void()> after) {
        list.text(p.row, p.col, p.text);
        list.get(p.row + g<Workstation>().hz, p.entryCol, ui::anchor(var, reihe[0] == '1' ? "vordf1" : "vordf2"), "99999")
            .withValid([reihe, after = std::move(after)] {
                aufsuch1(reihe);
                if (after) after();
                refreshRunning();
                return true;
            });
    };
    field(lower, js.vordf1, "1", {});
    field(upper, js.vordf2, "2", std::move(afterUpper));
}

namespace {
template <class Lock>
bool givingUp(Lock lock) {
    const LockGivesUp givingUp;
    return lock();
}
}  // namespace

bool reclockOrSkip() { return givingUp(reclock); }
bool fillockOrSkip() { return givingUp(fillock); }

}  // namespace veq
