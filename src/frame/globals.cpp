#include "frame/globals.h"

namespace veq {

namespace {
Globals& instance() {
    static Globals globals;
    return globals;
}
}  // namespace

Globals& g() { return instance(); }

void resetGlobals() { instance() = Globals{}; }

}  // namespace veq
