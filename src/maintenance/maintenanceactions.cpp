#include "maintenance/maintenanceactions.h"

#include "maintenance/aufsich.h"
#include "maintenance/monreorg.h"
#include "maintenance/rekopart.h"
#include "maintenance/reorg.h"
#include "maintenance/stamacop.h"

namespace veq {

void registerMaintenanceActions(ActionTable& table) {
    registerAction(table, "reorg(.F.)", [] { reorg(false); });
    registerAction(table, "reorg(.T.)", [] { reorg(true); });
    registerAction(table, "monreorg", [] { monreorg(); });
    registerAction(table, "stamacop", [] { stamacop(); });
    registerAction(table, "aufsich", [] { aufsich(); });
    registerAction(table, "rekopart", [] { rekopart(); });
}

}  // namespace veq
