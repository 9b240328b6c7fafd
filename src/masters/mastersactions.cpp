#include "masters/mastersactions.h"

#include "masters/persdel.h"

namespace veq {

void registerMastersActions(ActionTable& table) {
    registerAction(table, "persdel", [] { persdel(); });
}

}  // namespace veq
