/*
 * Fills `vwnr` with help ids whose two digits are the slot number: slot 7 gets "H10-07".
 */
#include "editor/helpids.h"

#include "state/document.h"
#include "xb/number.h"

namespace veq {

void editorHelpIds() {
    DocumentContext& d = g<DocumentContext>();
    for (std::size_t n = 0; n < d.vwnr.size(); ++n) d.vwnr[n] = "H10-" + xb::strzero(static_cast<double>(n), 2);
}

}  // namespace veq
