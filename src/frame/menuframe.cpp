#include "frame/menuframe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "common/enginetext.h"
#include "common/firmsettings.h"
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/unopenedfile.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "frame/disable.h"
#include "frame/enable.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace {
std::unique_ptr<ui::MainWindow>& windowSlot() {
    static auto w = std::make_unique<ui::MainWindow>();
    return w;
}
Shell*& shellSlot() {
    static Shell* s = nullptr;
    return s;
}
bool endRequested = false;
bool running = false;

std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
    return buf;
}

// Appends `line` to the error log. Answers the lines of the message that tell where the
// entry went: the log's name, or why it is not there (a log of another user that this one
// may not write, named with its owner).
std::vector<std::string> appendLog(const std::string& line) {
    const std::string name = errorLogName();
    if (name.empty()) return {};
    std::string path;
    try {
        path = os::native(name);
    } catch (...) {
        return {"Kein Eintrag im Fehlerprotokoll " + name + ": sein Ordner fehlt"};
    }
    // Never through a link planted at its name: the log lies in the shared folder.
    const int fd = os::openSharedFile(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return unopenedFileLines(path, errno);
    // One write per entry: entries of several workstations do not interleave.
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!written) return {"Der Eintrag im Fehlerprotokoll " + name + " ließ sich nicht schreiben"};
    return {"Eintrag im Fehlerprotokoll " + name};
}

void showFailure(std::vector<std::string> lines, const std::vector<std::string>& logged) {
    lines.insert(lines.end(), logged.begin(), logged.end());
    g<DialogState>().wnr = "H9999";
    nbox(g<Messages>().wz + 10, g<DialogState>().wnr, static_cast<int>(lines.size()), lines);
}
}  // namespace

void closeEveryTable() {
    auto& ws = dbf::workspace();
    for (int a = 1; a <= 255; ++a) {
        if (!ws.used(a)) continue;
        try {
            ws.area(a).close();
        } catch (...) {
            // The area is given up; what it could not write is reported with the action.
        }
    }
    ws.select(1);
}

ui::MainWindow& mainWindow() { return *windowSlot(); }
void resetMainWindow() { *windowSlot() = ui::MainWindow{}; }

Shell* shell() { return shellSlot(); }
void setShell(Shell* s) { shellSlot() = s; }

void requestProgramEnd() {
    endRequested = true;
    if (Shell* s = shell()) s->end();
}
bool programEndRequested() { return endRequested; }
void clearProgramEnd() { endRequested = false; }

bool actionRunning() { return running; }

std::string errorLogName() {
    for (const std::string* folder : {&g<Session>().exepfad, &g<Folders>().veqpfad, &g<Folders>().localpfad}) {
        std::string f = xb::alltrim(*folder);
        if (f.empty()) continue;
        if (f.back() != '\\') f += '\\';
        return f + "QEXERROR.LOG";
    }
    return {};
}

void actionFailed(std::string_view name, std::string_view what, std::string_view shown) {
    closeEveryTable();
    const std::vector<std::string> logged = appendLog(stamp() + "  " + std::string(name) + ": " + std::string(what) + "\n");
    showFailure({"Fehler bei der Ausführung: " + std::string(shown.empty() ? what : shown),
                 "Die Aktion wurde beendet, alle Dateien wurden geschlossen"},
                logged);
}

namespace {

// A damaged file is named as such, with the repair that mends it: not as a failure of
// the action.
void damagedFile(std::string_view name, const std::string& what, const std::string& file, const std::string& reason) {
    closeEveryTable();
    const std::vector<std::string> logged = appendLog(stamp() + "  " + std::string(name) + ": " + what + "\n");
    showFailure({"Die Datei " + file + " ist beschädigt: " + reason,
                 "Die Aktion wurde beendet, alle Dateien wurden geschlossen. Abhilfe:",
                 "Dienstprogramme - Reorganistaion Dateien baut die Datei neu auf"},
                logged);
}

}  // namespace

void runFramed(std::string_view name, const ActionFn& fn) {
    if (running) return;
    running = true;
    struct Reset {
        ~Reset() { running = false; }
    } reset;
    try {
        disableMenu();
        // A setting another workstation saved is in force from this action on.
        readFirmSettings();
        fn();
    } catch (const ProgramEnd&) {
        // The tables were written and closed where the end was decided.
        mainWindow().enableMenus();
        requestProgramEnd();
        return;
    } catch (const std::bad_alloc&) {
        // The library's own word for it ("std::bad_alloc") tells the user nothing.
        actionFailed(name, "zu wenig Arbeitsspeicher für diese Aktion");
    } catch (const dbf::Error& e) {
        // The file by the name the user knows it under, not this machine's path.
        const std::string what = e.what();
        const std::string reason = what.substr(std::min(what.size(), e.file().size() + 2));
        if (isFileDamage(reason)) damagedFile(name, what, os::systemName(e.file()), reason);
        else actionFailed(name, what, os::systemName(e.file()) + what.substr(std::min(what.size(), e.file().size())));
    } catch (const std::exception& e) {
        actionFailed(name, e.what());
    } catch (...) {
        actionFailed(name, "unbekannter Fehler");
    }
    try {
        enableMenu();
    } catch (const ProgramEnd&) {
        mainWindow().enableMenus();
        requestProgramEnd();
    } catch (const std::exception& e) {
        actionFailed(name, e.what());
        mainWindow().enableMenus();
    }
}

}  // namespace veq
