#include "frame/stickyordner.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/nbox.h"
#include "common/ordnerhier.h"
#include "frame/geteilteordner.h"
#include "masters/customerfolder.h"
#include "os/folderrights.h"
#include "os/foldertree.h"
#include "os/madefolders.h"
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

// A folder the start tells of: as the message names it, and its path for the command.
struct Ordner {
    std::string name, pfad;
};

// The message of the folders `ordner`, of the kind `art` ("ist das Sticky-Bit gesetzt",
// "darf jeder schreiben"): one is named as the start knows it, several by their paths,
// each with the command `befehl` that sets it right, after `einstellen`.
std::vector<std::string> ordnerText(const std::vector<Ordner>& ordner, const std::string& art,
                                    const std::vector<std::string>& warum, const std::string& einstellen,
                                    const std::string& befehl, const std::string& schluss) {
    const std::string welche =
        ordner.size() == 1 ? "Im Ordner " + ordner.front().name : "In " + std::to_string(ordner.size()) + " Ordnern";
    std::vector<std::string> text = {welche + " " + art + ":"};
    text.insert(text.end(), warum.begin(), warum.end());
    if (ordner.size() == 1) {
        text.push_back(einstellen + ": " + befehl + " " + ordner.front().pfad);
    } else {
        text.push_back(einstellen + ":");
        for (const Ordner& o : ordner) text.push_back(befehl + " " + o.pfad);
    }
    if (!schluss.empty()) text.push_back(schluss);
    return text;
}

void zeige(const std::vector<std::string>& text) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(text.size()), text);
}

}  // namespace

bool ordnerOhneStickyBit() {
    // The shared folders and the customers' folders of the firm's scheme: sticky ones the
    // group writes, which end the start, and those everybody writes, where each user
    // writes only what he made. Below them the first are looked for at every depth, the
    // second among the folders the program makes there (os::isMadeFolderIn): a folder
    // everybody writes deeper down or of another making (as /tmp holds some of the
    // system's) is not one the program writes into.
    std::vector<Ordner> gruppeSticky, jederSchreibt, darunter, darunterJeder;
    std::vector<std::string> pfade, unerreicht, nichtHier;
    std::vector<std::pair<std::string, bool>> ordner;  // each folder, and whether it is the customers' folder
    for (const std::string& geteilt : geteilteOrdner()) ordner.emplace_back(geteilt, false);
    for (const std::string& kunden : customersFolders()) ordner.emplace_back(kunden, true);
    for (const auto& [geteilt, kunden] : ordner) {
        const OrdnerHier hier = ordnerHier(geteilt);
        if (!hier.warum.empty()) {
            if (std::find(nichtHier.begin(), nichtHier.end(), geteilt) != nichtHier.end()) continue;
            nichtHier.push_back(geteilt);
            unerreicht.push_back((kunden ? "Der Kundenordner der Ordnerstruktur " : "Der Ordner ") + geteilt +
                                 " ist von diesem Arbeitsplatz aus nicht zu erreichen (" + hier.warum + "):");
            unerreicht.push_back(kunden ? "er wurde beim Start nicht geprüft, und von hier aus werden keine "
                                          "Kundenordner angelegt."
                                        : "er wurde beim Start nicht geprüft.");
            continue;
        }
        const std::string& pfad = hier.pfad;
        if (std::find(pfade.begin(), pfade.end(), pfad) != pfade.end()) continue;
        pfade.push_back(pfad);
        struct stat st {};
        if (::stat(pfad.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (os::groupWritesSticky(st.st_mode)) gruppeSticky.push_back({geteilt, pfad});
        else if (os::everybodyWritesSticky(st.st_mode)) jederSchreibt.push_back({geteilt, pfad});
    }
    const auto gemacht = [&pfade](const std::string& pfad) {
        return std::any_of(pfade.begin(), pfade.end(), [&](const std::string& in) { return os::isMadeFolderIn(in, pfad); });
    };
    const std::string ungelesen =
        os::walkFoldersBelow(pfade, kStartLooksAt, [&](const std::string& pfad, const struct stat& st) {
            if (os::groupWritesSticky(st.st_mode)) darunter.push_back({pfad, pfad});
            else if (os::everybodyWritesSticky(st.st_mode) && gemacht(pfad)) darunterJeder.push_back({pfad, pfad});
        });
    const auto nachPfad = [](std::vector<Ordner>& o) {
        std::sort(o.begin(), o.end(), [](const Ordner& a, const Ordner& b) { return a.pfad < b.pfad; });
    };
    nachPfad(darunter);
    nachPfad(darunterJeder);
    jederSchreibt.insert(jederSchreibt.end(), darunterJeder.begin(), darunterJeder.end());
    gruppeSticky.insert(gruppeSticky.end(), darunter.begin(), darunter.end());
    if (!unerreicht.empty()) zeige(unerreicht);
    if (!jederSchreibt.empty())
        zeige(ordnerText(jederSchreibt, "darf jeder schreiben (Sticky-Bit, wie /tmp)",
                         {"dort schreibt und ersetzt jeder Benutzer nur die Tabellen und Dateien, die er selbst "
                          "angelegt hat,",
                          "die anderen Benutzer werden abgewiesen."},
                         "Für mehrere Benutzer so einstellen (mit der Gruppe des Büros, chgrp)", "chmod 2770", ""));
    if (!ungelesen.empty())
        zeige({"Beim Start wurden nicht alle Ordner unter den Ordnern des Programms auf das Sticky-Bit geprüft",
               "(höchstens " + std::to_string(kStartLooksAt.folders) + " Ordner und " +
                   std::to_string(kStartLooksAt.names) + " Namen): nicht mehr die unter " + ungelesen + ".",
               "Ein Ordner mit Sticky-Bit dort (chmod g+s,o-t) verweigert das Ersetzen der Dateien anderer."});
    if (gruppeSticky.empty()) return true;
    zeige(ordnerText(gruppeSticky, "ist das Sticky-Bit gesetzt",
                     {"dort ersetzt kein Benutzer die Dateien eines anderen (Packen, Indizes, Ausdrucke)."},
                     "Bitte so einstellen", "chmod g+s,o-t", "Programm wird beendet."));
    return false;
}

}  // namespace veq
