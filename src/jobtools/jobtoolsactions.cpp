#include "jobtools/jobtoolsactions.h"

#include "jobtools/anzahl.h"
#include "jobtools/avergleich.h"
#include "jobtools/insgemei.h"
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
}

}  // namespace veq
