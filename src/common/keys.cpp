#include "common/keys.h"

#include "ui/backend.h"

namespace veq {

bool baustelle() {
    if (!ui::hasBackend()) return true;
    // Each tone lasts one and a half ticks of 1/18 second; the front end counts whole ticks.
    for (int hertz : {300, 400, 500, 300, 400, 500}) ui::backend().tone(hertz, 2);
    return true;
}

}  // namespace veq
