// The program `veq`: the start of the application frame on the Qt front end. The one
// command-line argument is the firm switch ("KEINE", "FIRMA", "KDFIRMA", "T").
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>

#include "frame/install.h"
#include "frame/veqmenu.h"
#include "os/drivemap.h"
#include "qtshell.h"
#include "registration.h"
#include "ui/qt/backend.h"
#include "ui/qt/translations.h"

namespace {

bool haveDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    if (!haveDisplay()) {
        std::fprintf(stderr,
                     "veq: keine grafische Anzeige gefunden (DISPLAY ist leer).\n"
                     "     Ohne Bildschirm starten mit:  xvfb-run ./run.sh\n");
        return 2;
    }
    // The default installation: every drive of the system's names lies in it, and the
    // program starts from its root as from the installation's drive.
    const std::string home = veq::defaultInstallationDir();
    std::error_code ec;
    if (!std::filesystem::is_directory(home, ec)) {
        std::fprintf(stderr, "veq: keine Installation in %s (anlegen mit veq-install)\n", home.c_str());
        return 1;
    }
    os::setDrives(veq::installationDrives(home));
    os::drives().setCurrentDrive('C');
    std::filesystem::current_path(home, ec);
    QApplication app(argc, argv);
    uiqt::installQtGerman();
    uiqt::QtBackend backend;
    QtShell shell(backend);
    veq::registerProgramActions(veq::actionTable());
    veq::appsys();
    return veq::MAIN(argc > 1 ? argv[1] : "", shell);
}
