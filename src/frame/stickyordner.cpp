#include "frame/stickyordner.h"

#include <sys/stat.h>

#include <string>

#include "common/nbox.h"
#include "frame/geteilteordner.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/messages.h"

namespace veq {

namespace {

bool stickyFuerDieGruppe(const std::string& ordner) {
    struct stat st {};
    if (::stat(ordner.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return (st.st_mode & S_ISVTX) && (st.st_mode & S_IWGRP) && !(st.st_mode & S_IWOTH);
}

}  // namespace

bool ordnerOhneStickyBit() {
    for (const std::string& ordner : geteilteOrdner()) {
        const std::string pfad = os::native(ordner);
        if (!stickyFuerDieGruppe(pfad)) continue;
        nbox(g<Messages>().wz, g<DialogState>().wnr, 4,
             {"Im Ordner " + ordner + " ist das Sticky-Bit gesetzt:",
              "dort ersetzt kein Benutzer die Dateien eines anderen (Packen, Indizes, Ausdrucke).",
              "Bitte so einstellen: chmod g+s,o-t " + pfad, "Programm wird beendet."});
        return false;
    }
    return true;
}

}  // namespace veq
