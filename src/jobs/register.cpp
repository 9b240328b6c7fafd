#include "jobs/register.h"

#include "data/myhandler.h"
#include "frame/actions.h"
#include "frame/globals.h"
#include "jobs/auf_order.h"
#include "jobs/aufsuch.h"
#include "jobs/vdatdel.h"
#include "jobs/vdatlist.h"
#include "jobs/vdaterf.h"
#include "jobs/vdaterf2.h"
#include "jobs/vdetail.h"
#include "jobs/vordele.h"

namespace veq {

void registerJobsActions() {
    searchBoxes().aufsuches = aufsuches;  // the S key of MyHandler4
    // The job browses as their callers call them: without an argument, with only the
    // creation switch, and with the job number the caller looked for (in `nummerdf`).
    registerAction("aufsuch", [] { aufsuch(); });
    registerAction("aufsuch(.T.)", [] { aufsuch(std::nullopt, true); });
    registerAction("aufsuch(nummerdf,.T.)", [] { aufsuch(g().nummerdf, true); });
    registerAction("caufsuch", [] { caufsuch(); });
    registerAction("aufsuch1(\"1\")", [] { aufsuch1("1"); });
    registerAction("aufsuch1(\"2\")", [] { aufsuch1("2"); });
    registerAction("vdetail", [] { vdetail(); });
    registerAction("vdaterf2", [] { vdaterf2(); });
    registerAction("vdaterf9", [] { vdaterf9(); });
    registerAction("vdaterf", [] { vdaterf(); });
    registerAction("vdatdel", [] { vdatdel(); });
    registerAction("vdatlist", [] { vdatlist(); });
    registerAction("vordele", [] { vordele(); });
    registerAction("aufsuches", [] { aufsuches(); });
    for (int n = 1; n <= 5; ++n)
        registerAction("auf_order(" + std::to_string(n) + ")", [n] { auf_order(n); });
}

namespace {
// Until the program's list of registrations calls it.
const bool registered = (registerJobsActions(), true);
}  // namespace

}  // namespace veq
