/*
 * Passes both texts to nbox with a line count, 1 when `z2` is empty.
 */
#include "purchasing/bestellmeldung.h"

#include "common/nbox.h"
#include "state/dialogstate.h"
#include "state/messages.h"

namespace veq {

void bestellMeldung(const std::string& z1, const std::string& z2) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, z2.empty() ? 1 : 2, {z1, z2});
}

}  // namespace veq
