#include "masters/customerrules.h"

#include "common/nbox.h"
#include "state/dialogstate.h"
#include "state/messages.h"

namespace veq {

bool xlpvk(const std::string& lpvkdf) {
    if (lpvkdf == "J" || lpvkdf == "N" || lpvkdf == " " || lpvkdf.empty()) return true;
    g<DialogState>().wnr = "H0508";
    nbox(g<Messages>().wz, "H0508", 1, {"Zulässige Eingaben sind J/N"});
    return false;
}

}  // namespace veq
