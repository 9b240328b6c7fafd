/*
 * Turns a folder setting into this machine's path, giving a reason instead of the exception only
 * for a network name.
 */
#include "common/ordnerhier.h"

#include "os/error.h"
#include "os/path.h"
#include "xb/text.h"

namespace veq {

namespace {

bool netzwerkName(const std::string& ordner) {
    const std::string name = xb::alltrim(ordner);
    const auto trenner = [](char c) { return c == '\\' || c == '/'; };
    return name.size() > 1 && trenner(name[0]) && trenner(name[1]);
}

}  // namespace

OrdnerHier ordnerHier(const std::string& ordner) {
    try {
        return {os::native(ordner), {}};
    } catch (const os::Error&) {
        // A failing "C:\KUNDEN" is thrown on to the caller; "\\NAS\KUNDEN" begins with two
        // separators and gets the reason.
        if (!netzwerkName(ordner)) throw;
        return {{}, "kein Laufwerk dieses Arbeitsplatzes führt zu seinem Netzwerknamen"};
    }
}

}  // namespace veq
