#include "masters/customerrules.h"

#include "common/nbox.h"
#include "frame/globals.h"

namespace veq {

bool xlpvk(const std::string& lpvkdf) {
    if (lpvkdf == "J" || lpvkdf == "N" || lpvkdf == " " || lpvkdf.empty()) return true;
    Globals& G = g();
    G.wnr = "H0508";
    nbox(G.wz, "H0508", 1, {"Zulässige Eingaben sind J/N"});
    return false;
}

}  // namespace veq
