#include "maintenance/maintenanceactions.h"

#include "maintenance/aufsich.h"
#include "maintenance/jobfiles.h"
#include "maintenance/monreorg.h"
#include "maintenance/rekopart.h"
#include "maintenance/reorg.h"
#include "maintenance/stamacop.h"
#include "state/jobcontext.h"
#include "state/session.h"

namespace veq {

void registerMaintenanceActions(ActionTable& table) {
    registerAction(table, "reorg(.F.)", [] { reorg(false); });
    registerAction(table, "reorg(.T.)", [] { reorg(true); });
    registerAction(table, "monreorg", [] { monreorg(); });
    // For the archive's take-back and the job import, after they copied a document in:
    // the folder of its kind in `uverz`, its name in `datei`.
    registerAction(table, "reorgauf", [] { reorgauf(g<Session>().uverz, g<JobContext>().datei); });
    registerAction(table, "stamacop", [] { stamacop(); });
    registerAction(table, "aufsich", [] { aufsich(); });
    registerAction(table, "rekopart", [] { rekopart(); });
}

}  // namespace veq
