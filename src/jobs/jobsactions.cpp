#include "jobs/jobsactions.h"

#include <string>

#include "data/myhandler.h"
#include "jobs/auf_order.h"
#include "jobs/aufcopy.h"
#include "jobs/auflese.h"
#include "jobs/aufmark1.h"
#include "jobs/aufsuch.h"
#include "jobs/eposdel.h"
#include "jobs/montex.h"
#include "jobs/vdatdel.h"
#include "jobs/vdatlist.h"
#include "jobs/vdaterf.h"
#include "jobs/vdaterf2.h"
#include "jobs/vdetail.h"
#include "jobs/vordele.h"
#include "jobs/vorgang.h"
#include "jobs/vorneu.h"
#include "jobs/vorsuch.h"
#include "lookup/pickerservices.h"
#include "state/session.h"

namespace veq {

void registerJobsActions(ActionTable& table) {
    // The menu items of the job master.
    registerAction(table, "vdaterf9", [] { vdaterf9(); });
    registerAction(table, "vdatlist", [] { vdatlist(); });
    registerAction(table, "vdatdel", [] { vdatdel(); });
    registerAction(table, "vdaterf2", [] { vdaterf2(); });
    registerAction(table, "vordele", [] { vordele(); });
    // The job browses as their callers call them: without an argument, with only the
    // creation switch, and with the job number the caller looked for (in `nummerdf`).
    registerAction(table, "aufsuch", [] { aufsuch(); });
    registerAction(table, "aufsuch(.T.)", [] { aufsuch(std::nullopt, true); });
    registerAction(table, "aufsuch(nummerdf,.T.)", [] { aufsuch(g<Session>().nummerdf, true); });
    registerAction(table, "caufsuch", [] { caufsuch(); });
    registerAction(table, "aufsuch1(\"1\")", [] { aufsuch1("1"); });
    registerAction(table, "aufsuch1(\"2\")", [] { aufsuch1("2"); });
    registerAction(table, "vdetail", [] { vdetail(); });
    registerAction(table, "aufsuches", [] { aufsuches(); });
    for (int n = 1; n <= 5; ++n)
        registerAction(table, "auf_order(" + std::to_string(n) + ")", [n] { auf_order(n); });
    // Opening, making, listing and measuring a job's documents.
    registerAction(table, "vorsuchv", [] { vorsuchv(); });
    registerAction(table, "vorsucha", [] { vorsucha(); });
    registerAction(table, "vorsuchl", [] { vorsuchl(); });
    registerAction(table, "vorsuchr", [] { vorsuchr(); });
    registerAction(table, "vorsuchg", [] { vorsuchg(); });
    registerAction(table, "aufcopy", [] { aufcopy(); });
    registerAction(table, "vorneu", [] { vorneu(); });
    registerAction(table, "eposdel", [] { eposdel(); });
    registerAction(table, "vorgang", [] { vorgang(); });
    registerAction(table, "auflese", [] { auflese(); });
    registerAction(table, "aufmark1", [] { aufmark1(); });
    registerAction(table, "aaufmark1", [] { aaufmark1(); });
    registerAction(table, "montex", [] { montex(); });
    // The S key of the job browses' key handler opens this folder's search box.
    searchBoxes().aufsuches = aufsuches;
    // The job pickers open these browses and the job master's handler.
    PickerServices& pickers = pickerServices();
    pickers.aufsuch = [](double ap_nummerdf, bool xaufsuch) { return aufsuch(ap_nummerdf, xaufsuch); };
    pickers.caufsuch = [](double ap_nummerdf) { return caufsuch(ap_nummerdf); };
    pickers.MyHandlerVt = MyHandlerVt;
}

}  // namespace veq
