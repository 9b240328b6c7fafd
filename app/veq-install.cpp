// veq-install [DIR]: creates an empty installation in DIR (by default the user's data
// folder, $XDG_DATA_HOME/veq), ready for the first start of the program.
#include <cstdio>
#include <exception>
#include <string>

#include "frame/install.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "Aufruf: veq-install [ORDNER]\n");
        return argc > 2 ? 2 : 0;
    }
    const std::string dir = argc == 2 ? argv[1] : veq::defaultInstallationDir();
    try {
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
