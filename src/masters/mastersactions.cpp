#include "masters/mastersactions.h"

#include "masters/artikelbild.h"
#include "masters/persdel.h"

namespace veq {

void registerMastersActions(ActionTable& table) {
    registerAction(table, "persdel", [] { persdel(); });
    registerAction(table, "bildupdatea", [] { bildupdatea(); });
}

}  // namespace veq
