/*
 * Formats amounts for the analyses' screens and supplies a key handler that shows a job's note.
 */
#include "jobtools/analysisview.h"

#include "common/format.h"
#include "state/actions.h"
#include "state/session.h"
#include "ui/keys.h"
#include "xb/number.h"

namespace veq {

std::string analysisAmount(double v) {
    return zahlstr(xb::Value(xb::round(v, 2), 2), 2, zahlart::Currency, 6, g<Session>().dz);
}

ui::KeyHandler jobNote(double job) {
    return [job](const ui::Event& e, ui::Dialog& d, ui::Item*) {
        if (e.kind == ui::KeyboardEvent && e.mp1 == ui::key::alt(ui::key::fn(6)) && available("memozeig4(nummerdf)")) {
            const double here = g<Session>().nummerdf;
            // The action reads the job number from the session, so it is swapped in for the call
            // and the previous one put back.
            g<Session>().nummerdf = job;
            callAction("memozeig4(nummerdf)");
            g<Session>().nummerdf = here;
            d.refresh();
            return ui::Swallow;
        }
        return ui::Default;
    };
}

}  // namespace veq
