/*
 * Binds the action names of the maintenance functions to the calls they stand for. Registering
 * runs none of them; a function starts when its action is called.
 */
#include "maintenance/maintenanceactions.h"

#include "maintenance/archiv.h"
#include "maintenance/archivan.h"
#include "maintenance/archivaus.h"
#include "maintenance/archivcards.h"
#include "maintenance/archivneu.h"
#include "maintenance/aufsich.h"
#include "maintenance/avmaske.h"
#include "maintenance/jobfiles.h"
#include "maintenance/monreorg.h"
#include "maintenance/rekopart.h"
#include "maintenance/reorg.h"
#include "maintenance/stamacop.h"
#include "state/jobcontext.h"
#include "state/session.h"

namespace veq {

// The callbacks capture nothing. The one for reorgauf reads folder and document name from the
// session and job state when it runs, so both must be set before the call, and the name must be
// one the table catalogue knows.
void registerMaintenanceActions(ActionTable& table) {
    // The argument is part of the name: the two reorg entries are separate actions, each with its
    // own fixed value.
    registerAction(table, "reorg(.F.)", [] { reorg(false); });
    registerAction(table, "reorg(.T.)", [] { reorg(true); });
    registerAction(table, "monreorg", [] { monreorg(); });
    // For the archive's take-back and the job import, after they copied a document in:
    // the folder of its kind in `uverz`, its name in `datei`.
    registerAction(table, "reorgauf", [] { reorgauf(g<Session>().uverz, g<JobContext>().datei); });
    registerAction(table, "stamacop", [] { stamacop(); });
    registerAction(table, "aufsich", [] { aufsich(); });
    registerAction(table, "rekopart", [] { rekopart(); });
    registerAction(table, "archivsuche", [] { archivsuche(); });
    registerAction(table, "ARCHIVERF", [] { ARCHIVERF(); });
    registerAction(table, "archivaus", [] { archivaus(); });
    registerAction(table, "archivneu", [] { archivneu(); });
    registerAction(table, "archivpers", [] { archivpers(); });
    registerAction(table, "archivauf", [] { archivauf(); });
    registerAction(table, "archivan", [] { archivan(); });
}

}  // namespace veq
