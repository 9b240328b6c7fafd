#include "jobtools/jobtoolsactions.h"

#include "jobtools/analist.h"
#include "jobtools/analyse2.h"
#include "jobtools/analyse3.h"
#include "jobtools/analyse4.h"
#include "jobtools/anzahl.h"
#include "jobtools/avergleich.h"
#include "jobtools/efaktkor.h"
#include "jobtools/insgemei.h"
#include "jobtools/kfaktkor.h"
#include "jobtools/minuten.h"
#include "jobtools/neumin.h"
#include "jobtools/neupreis.h"
#include "jobtools/vorcopy.h"
#include "jobtools/zulage.h"

namespace veq {

void registerJobtoolsActions(ActionTable& table) {
    // The marker lines the editor's letters Z, R, I, P and O write.
    registerAction(table, "zulage", [] { zulage(); });
    registerAction(table, "anzahl", [] { anzahl(); });
    registerAction(table, "insgemei", [] { insgemei(); });
    registerAction(table, "projekt", [] { projekt(); });
    registerAction(table, "nachlass", [] { nachlass(); });
    // The document menus' copy from other jobs.
    registerAction(table, "vorcopy", [] { vorcopy(); });
    // The editor's comparison view.
    registerAction(table, "avergleich", [] { avergleich(); });
    registerAction(table, "ausgangapos", [] { ausgangapos(); });
    // Prices, factors and minutes brought up to date from the masters.
    registerAction(table, "neupreis", [] { neupreis(); });
    registerAction(table, "neumin", [] { neumin(); });
    registerAction(table, "efaktkor", [] { efaktkor(); });
    registerAction(table, "kfaktkor", [] { kfaktkor(); });
    // The labour-time catalogue into the article master's minutes.
    registerAction(table, "minuten", [] { minuten(); });
    // The contribution-margin analysis of the job list, offer and invoice menus.
    registerAction(table, "analyse3", [] { analyse3(); });
    // The invoice menu's comparison of the offer with the invoice.
    registerAction(table, "analyse2", [] { analyse2(); });
    // The parts list's position analysis shows the lines' costs.
    registerAction(table, "analist", [] { analist(); });
    // The search for articles over many jobs, which no menu item names.
    registerAction(table, "analyse4", [] { analyse4(); });
}

}  // namespace veq
