// veq-install [DIR]: creates an empty installation in DIR (by default the user's data
// folder, $XDG_DATA_HOME/veq), ready for the first start of the program; on an existing
// installation it brings the tables whose layout grew to today's layout and its forms
// to what today's printouts fill in.
// veq-install --check DIR: settles every table journal under DIR (for a backup script);
// ends with 1 where one is left unsettled, a table a workstation holds among them.
#include <cstdio>
#include <exception>
#include <string>

#include "frame/install.h"

namespace {

int check(const std::string& dir) {
    try {
        const veq::JournalReport r = veq::checkJournals(dir);
        for (const auto& line : r.settled) std::printf("%s\n", line.c_str());
        for (const auto& line : r.unsettled) std::fprintf(stderr, "veq-install: %s\n", line.c_str());
        return r.ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veq-install: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") return check(argv[2]);
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "Aufruf: veq-install [ORDNER] | --check ORDNER\n");
        return argc > 2 ? 2 : 0;
    }
    const std::string dir = argc == 2 ? argv[1] : veq::defaultInstallationDir();
    try {
        if (veq::installationExists(dir)) {
            const veq::InstallResult r = veq::upgradeInstallation(dir);
            for (const auto& t : r.tables) std::printf("Tabelle erweitert: %s\n", t.c_str());
            for (const auto& f : r.forms) std::printf("Formular ergänzt: %s\n", f.c_str());
            for (const auto& f : r.formsWithoutNote)
                std::printf("Formular ohne Summenabschnitt, Hinweis bei Rechnung ohne USt fehlt: %s\n", f.c_str());
            if (!r.ok) {
                std::fprintf(stderr, "veq-install: %s\n", r.message.c_str());
                return 1;
            }
            std::printf("Installation in %s ist auf dem neuen Stand\n", dir.c_str());
            return 0;
        }
        const veq::InstallResult r = veq::createInstallation(dir);
        if (!r.ok) {
            std::fprintf(stderr, "veq-install: %s\n", r.message.c_str());
            return 1;
        }
        std::printf("Installation in %s angelegt (%zu Tabellen)\n", dir.c_str(), r.tables.size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veq-install: %s\n", e.what());
        return 1;
    }
}
