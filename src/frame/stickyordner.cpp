#include "frame/stickyordner.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/nbox.h"
#include "frame/geteilteordner.h"
#include "os/folderrights.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/messages.h"

namespace veq {

namespace {

bool stickyFuerDieGruppe(const std::string& ordner) {
    struct stat st {};
    return ::stat(ordner.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && os::groupWritesSticky(st.st_mode);
}

// The folders the program writes into below `pfad` (native) made at run time: the
// customers' and jobs' folders one below, by name, never through a link.
std::vector<std::string> ordnerDarunter(const std::string& pfad) {
    std::vector<std::string> darunter;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(pfad, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) darunter.push_back(it->path().string());
    std::sort(darunter.begin(), darunter.end());
    return darunter;
}

}  // namespace

bool ordnerOhneStickyBit() {
    for (const std::string& geteilt : geteilteOrdner()) {
        std::vector<std::string> pfade = {os::native(geteilt)};
        for (std::string& darunter : ordnerDarunter(pfade.front())) pfade.push_back(std::move(darunter));
        const auto sticky = std::find_if(pfade.begin(), pfade.end(), stickyFuerDieGruppe);
        if (sticky == pfade.end()) continue;
        const std::string pfad = *sticky;
        const std::string ordner = sticky == pfade.begin() ? geteilt : pfad;
        nbox(g<Messages>().wz, g<DialogState>().wnr, 4,
             {"Im Ordner " + ordner + " ist das Sticky-Bit gesetzt:",
              "dort ersetzt kein Benutzer die Dateien eines anderen (Packen, Indizes, Ausdrucke).",
              "Bitte so einstellen: chmod g+s,o-t " + pfad, "Programm wird beendet."});
        return false;
    }
    return true;
}

}  // namespace veq
