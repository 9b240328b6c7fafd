/*
 * Fills an action table by passing it by reference through the folders' register functions, one
 * after the other. programActions runs the same sequence on a table of its own and returns it, so
 * a caller gets the program's full set without touching the table that main fills.
 */
#include "registration.h"

#include "editor/editoractions.h"
#include "exchange/exchangeactions.h"
#include "finance/financeactions.h"
#include "frame/frameactions.h"
#include "jobs/jobsactions.h"
#include "jobtools/jobtoolsactions.h"
#include "lookup/registration.h"
#include "maintenance/maintenanceactions.h"
#include "masters/mastersactions.h"
#include "print/printactions.h"
#include "purchasing/purchasingactions.h"
#include "sales/salesactions.h"
#include "tables/tablesactions.h"

namespace veq {

// Lowest folder first, as the libraries stand.
void registerProgramActions(ActionTable& table) {
    registerTablesActions(table);
    registerLookupActions(table);
    registerPrintActions(table);
    registerEditorActions(table);
    registerMastersActions(table);
    registerJobsActions(table);
    registerJobtoolsActions(table);
    registerPurchasingActions(table);
    registerSalesActions(table);
    registerExchangeActions(table);
    registerFinanceActions(table);
    registerExchangeActions(table);
    registerMaintenanceActions(table);
    registerFrameActions(table);
}

ActionTable programActions() {
    ActionTable table;
    // The same call as at program start, so both tables take their entries in the same order.
    registerProgramActions(table);
    return table;
}

}  // namespace veq
