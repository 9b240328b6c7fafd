#include "maintenance/maintenanceactions.h"

#include "maintenance/archiv.h"
#include "maintenance/archivan.h"
#include "maintenance/archivaus.h"
#include "maintenance/archivcards.h"
#include "maintenance/archivneu.h"
#include "maintenance/avmaske.h"
#include "maintenance/monreorg.h"
#include "maintenance/reorg.h"

namespace veq {

void registerMaintenanceActions(ActionTable& table) {
    registerAction(table, "reorg(.F.)", [] { reorg(false); });
    registerAction(table, "reorg(.T.)", [] { reorg(true); });
    registerAction(table, "monreorg", [] { monreorg(); });
    registerAction(table, "archivsuche", [] { archivsuche(); });
    registerAction(table, "ARCHIVERF", [] { ARCHIVERF(); });
    registerAction(table, "archivaus", [] { archivaus(); });
    registerAction(table, "archivneu", [] { archivneu(); });
    registerAction(table, "archivpers", [] { archivpers(); });
    registerAction(table, "archivauf", [] { archivauf(); });
    registerAction(table, "archivan", [] { archivan(); });
}

}  // namespace veq
