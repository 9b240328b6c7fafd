#pragma once
// The line entry, the customer-article mask and the article-list imports under the
// names the editor's keys, the article search and the interface menu call.
#include "state/actions.h"

namespace veq {

void registerVoreinActions(ActionTable& table);

}  // namespace veq
