#pragma once
// The message of the order functions: one or two lines under the current help id.
#include <string>

namespace veq {

// Shows `z1`, and `z2` under it unless it is empty, in the message window under the
// help id `wnr` for the display time `wz`.
void bestellMeldung(const std::string& z1, const std::string& z2 = {});

}  // namespace veq
