#include "frame/stickyordner.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/nbox.h"
#include "frame/geteilteordner.h"
#include "os/folderrights.h"
#include "os/foldertree.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/messages.h"

namespace veq {

namespace {

// How far the start looks below the shared folders. The folders the program makes at
// run time (the customers', the jobs', a printout's folder, the archive's) lie a few
// below them and are read first; two thousand folders and a hundred thousand names are
// read from a share in about a second, on a disk of this machine in a blink, and cover
// the folders of an office of many years.
constexpr os::FolderWalkBound kStartLooksAt{2000, 100000};

bool stickyFuerDieGruppe(const struct stat& st) { return S_ISDIR(st.st_mode) && os::groupWritesSticky(st.st_mode); }

// A folder the start refuses: as the message names it, and its path for the command.
struct Abgelehnt {
    std::string name, pfad;
};

std::vector<std::string> abgelehntText(const std::vector<Abgelehnt>& abgelehnt) {
    const std::string warum = "dort ersetzt kein Benutzer die Dateien eines anderen (Packen, Indizes, Ausdrucke).";
    if (abgelehnt.size() == 1)
        return {"Im Ordner " + abgelehnt.front().name + " ist das Sticky-Bit gesetzt:", warum,
                "Bitte so einstellen: chmod g+s,o-t " + abgelehnt.front().pfad, "Programm wird beendet."};
    std::vector<std::string> text = {"In " + std::to_string(abgelehnt.size()) + " Ordnern ist das Sticky-Bit gesetzt:",
                                     warum, "Bitte so einstellen:"};
    for (const Abgelehnt& a : abgelehnt) text.push_back("chmod g+s,o-t " + a.pfad);
    text.push_back("Programm wird beendet.");
    return text;
}

}  // namespace

bool ordnerOhneStickyBit() {
    std::vector<Abgelehnt> abgelehnt;
    std::vector<std::string> pfade;
    for (const std::string& geteilt : geteilteOrdner()) {
        const std::string pfad = os::native(geteilt);
        struct stat st {};
        if (std::find(pfade.begin(), pfade.end(), pfad) != pfade.end()) continue;
        pfade.push_back(pfad);
        if (::stat(pfad.c_str(), &st) == 0 && stickyFuerDieGruppe(st)) abgelehnt.push_back({geteilt, pfad});
    }
    std::vector<Abgelehnt> darunter;
    const std::string ungelesen = os::walkFoldersBelow(pfade, kStartLooksAt, [&](const std::string& pfad, const struct stat& st) {
        if (stickyFuerDieGruppe(st)) darunter.push_back({pfad, pfad});
    });
    std::sort(darunter.begin(), darunter.end(), [](const Abgelehnt& a, const Abgelehnt& b) { return a.pfad < b.pfad; });
    abgelehnt.insert(abgelehnt.end(), darunter.begin(), darunter.end());
    if (!ungelesen.empty())
        nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
             {"Beim Start wurden nicht alle Ordner unter den Ordnern des Programms auf das Sticky-Bit geprüft",
              "(höchstens " + std::to_string(kStartLooksAt.folders) + " Ordner und " +
                  std::to_string(kStartLooksAt.names) + " Namen): nicht mehr die unter " + ungelesen + ".",
              "Ein Ordner mit Sticky-Bit dort (chmod g+s,o-t) verweigert das Ersetzen der Dateien anderer."});
    if (abgelehnt.empty()) return true;
    const std::vector<std::string> text = abgelehntText(abgelehnt);
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(text.size()), text);
    return false;
}

}  // namespace veq
