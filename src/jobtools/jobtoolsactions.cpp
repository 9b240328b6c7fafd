#include "jobtools/jobtoolsactions.h"

#include "jobtools/anzahl.h"
#include "jobtools/insgemei.h"
#include "jobtools/zulage.h"

namespace veq {

// The marker lines the editor's letters Z, R, I, P and O write.
void registerJobtoolsActions(ActionTable& table) {
    registerAction(table, "zulage", [] { zulage(); });
    registerAction(table, "anzahl", [] { anzahl(); });
    registerAction(table, "insgemei", [] { insgemei(); });
    registerAction(table, "projekt", [] { projekt(); });
    registerAction(table, "nachlass", [] { nachlass(); });
}

}  // namespace veq
