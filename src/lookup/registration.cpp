#include "lookup/registration.h"

#include "lookup/numsuch.h"
#include "state/actions.h"

namespace veq {

void registerLookupActions(ActionTable& table) {
    // The document functions open the picked job's document again after their own work.
    registerAction(table, "aopen", [] { aopen(); });
}

}  // namespace veq
