/*
 * Answers questions about drives and folders and sets the flags behind the cancel and OK buttons.
 * The drive checks share driveKind, which turns the system's answer into a number; isdrive
 * explains a refusal in a message, while isfloppy and isfixed answer silently. The button
 * functions write to the shared Session and DialogState.
 */
#include "common/drives.h"

#include <string>

#include "common/keys.h"
#include "common/nbox.h"
#include "os/filetools.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/session.h"

namespace veq {

namespace {
int driveKind(std::string_view islw) { return static_cast<int>(os::driveType(std::string(islw))); }
}  // namespace

bool chdir(std::string_view changepfad) { return os::changeFolder(std::string(changepfad)) >= 0; }

bool isdrive(std::string_view islw) {
    // Kinds 0 and 4 are refused like anything else outside 1 to 3; the refusal leaves its text in
    // msg1 and its id in wnr.
    const int kind = driveKind(islw);
    if (kind > 0 && kind < 4) return true;
    g<Messages>().msg1 = "Kein gültiges Laufwerk";
    g<DialogState>().wnr = "H9201";
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {g<Messages>().msg1});
    return false;
}

bool isfloppy(std::string_view islw) {
    const int kind = driveKind(islw);
    return kind == 1 || kind == 2;
}

bool isfixed(std::string_view islw) { return driveKind(islw) == 3; }

bool abbruch() {
    g<Session>().abbruch = !g<DialogState>().lStatus;
    return true;
}

bool eingabe() {
    g<DialogState>().esca = false;
    return true;
}

bool weiter() { return eingabe(); }

bool isdir(std::string_view name) { return os::isFolder(std::string(name)); }

bool fhelp(std::string_view) { return true; }
bool aus(std::string_view, double, double, std::string_view) { return true; }
bool box(double, std::string_view, int, std::string_view) { return true; }
bool flen(int) { return true; }
bool flocate(int, std::string_view, bool) { return true; }
bool bliovlclr() { return true; }
// Unlike its neighbours it does call something, and its answer is that of baustelle.
bool cur() { return baustelle(); }
bool vorsch(double, double) { return true; }
bool rahmen() { return true; }
bool prozab() { return true; }
bool farbmenu() { return true; }
bool umsatz() { return true; }
bool blerrprg() { return true; }
bool freadline() { return true; }
void funkt2() {}

}  // namespace veq
