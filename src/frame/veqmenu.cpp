#include "frame/veqmenu.h"

#include "ui/read.h"

#include <cstdint>
#include <vector>

#include "common/help.h"
#include "common/docnumbers.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/areas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/actions.h"
#include "frame/auswahl.h"
#include "frame/globals.h"
#include "frame/menuframe.h"
#include "frame/menubar.h"
#include "frame/passwerf.h"
#include "frame/programm.h"
#include "frame/smallactions.h"
#include "frame/startcount.h"
#include "frame/varinit.h"
#include "os/filetools.h"
#include "os/launcher.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kSetres = "c:\\veq\\setres.exe";
EndPath endedBy = EndPath::None;

// The resolution tool with the arguments of a command line "c:\veq\setres <args>".
void runSetres(const std::string& commandLine) {
    const std::string prefix = "c:\\veq\\setres ";
    const std::string args = commandLine.size() > prefix.size() ? commandLine.substr(prefix.size()) : "";
    os::launcher().start(kSetres, os::splitArguments(args), true);
}

// The switch and the two command lines from VRES; false when the start must end.
bool resolutionAtStart() {
    Globals& G = g();
    if (!os::isFile(kSetres) || !os::isFile(xb::alltrim(G.localpfad) + "user.dbf")) return true;
    auto& ws = dbf::workspace();
    ws.select(area::USER);
    if (!netopen("USER", "E", 0, G.netdf, G.localpfad)) return false;
    dbf::WorkArea& user = ws.area(area::USER);
    user.goTop();
    const std::string vres = fieldex("VRES") && !user.eof() ? user.fieldGet("VRES").text() : std::string();
    if (!xb::alltrim(vres).empty()) {
        const auto comma = vres.find(',');
        if (comma != std::string::npos) {
            G.vschalter = vres.substr(0, comma);
            if (xb::upper(xb::rtrim(G.vschalter)) == "J") {
                const std::string rest = vres.substr(comma + 1);
                const auto second = rest.find(',');
                const std::string startArgs = second == std::string::npos ? std::string() : rest.substr(0, second);
                const std::string endArgs = second == std::string::npos ? rest : rest.substr(second + 1);
                G.vres1 = "c:\\veq\\setres " + startArgs;
                G.vres2 = "c:\\veq\\setres " + xb::alltrim(endArgs);
                runSetres(G.vres1);
            }
        }
    }
    zuneu(area::USER);
    return true;
}

// The end steps both regular end paths share: the resolution back, the counter lowered.
void resolutionAndCounterAtEnd() {
    Globals& G = g();
    if (os::isFile(kSetres) && xb::upper(xb::rtrim(G.vschalter)) == "J") runSetres(G.vres2);
    startzaehlerSenken();
}

// The exit hook: every table written and closed.
void closeTables() {
    try {
        dbf::workspace().commitAll();
    } catch (...) {
        // Each area still tries to write its own changes as it closes.
    }
    closeEveryTable();
}

struct HotKeyEntry {
    int code;
    bool inDialog;
    std::function<void()> run;
};

const std::vector<HotKeyEntry>& hotKeys() {
    using namespace ui::key;
    static const std::vector<HotKeyEntry> keys = {
        {F1, true, [] { helpme(); }},
        {withCtrl(F1), true, [] { helpmectrl(); }},
        {alt(F1), true, [] { helpmealt(); }},
        {withCtrl(fn(7)), true, [] { wreorg(); }},
        {alt(fn(9)), true, [] { memzeige(); }},
        {alt(fn(2)), true, [] { callAction("memozeig"); }},
        {alt(fn(3)), true, [] { callAction("memozeig1"); }},
        {alt(fn(6)), true, [] { callAction("memozeig4"); }},
        {withCtrl(fn(6)), true, [] { keyaltf12a(); }},
        {F1, false, [] { helpme(); }},
        {withCtrl(F1), false, [] { helpme(); }},
        {alt(F1), false, [] { helpme(); }},
        {alt(fn(9)), false, [] { callAction("detail"); }},
        {alt(fn(10)), false, [] { callAction("kanfrage"); }},
    };
    return keys;
}

}  // namespace

EndPath endPath() { return endedBy; }

bool hotKey(int code, bool inDialog) {
    for (const auto& k : hotKeys()) {
        if (k.code == code && k.inDialog == inDialog) {
            k.run();
            return true;
        }
    }
    return false;
}

std::string mainTitle() {
    const Globals& G = g();
    return std::string(63, ' ') + "VEQ Auftragsbearbeitung" + std::string(41, ' ') + "Version " + G.version +
           std::string(7, ' ') + G.stand + std::string(4, ' ');
}

void appsys() {}

[[noreturn]] void quitte(std::string_view anw, double zeile) {
    Globals& G = g();
    const std::string line = "Das Programm wird beendet, Prozedur " + xb::upper(anw) + "  Zeile " +
                             xb::alltrim(xb::str(zeile, 10, 0)) + std::string(4, ' ');
    G.wnr = "H9015";
    nbox(20, "H9015", 1, {line});
    endedBy = EndPath::Abort;
    throw ProgramEnd(line);
}

void ende() {
    closeTables();
    resolutionAndCounterAtEnd();
    closeTables();
    endedBy = EndPath::Menu;
    requestProgramEnd();
}

void pw() {
    Globals& G = g();
    const Passwort stored = pwLesen();
    // A file that is there but cannot be read protects the start all the same: no entry
    // matches it. Only a missing file means no password.
    const bool unreadable = !stored.present && os::isFile(passwortDatei());
    if (!stored.present && !unreadable) {
        G.passwok = true;
        return;
    }
    G.passz += 1;
    std::string pass1(15, ' ');
    if (unreadable || stored.set()) {
        G.wnr = "H00016";
        G.titelzeile = "Eingabe Passwort    ";
        ui::GetList gl;
        gl.text(1, 60, G.wnr);
        gl.text(1, 5, "Versuch " + xb::str(G.passz, 10, 0)).withColours(G.color1, G.color2);
        gl.text(3, 5, "Passwort  ESC=Ende  ");
        gl.get(3 + G.hz, 27, ui::anchor(pass1, "pass1")).withMasked();
        if (!ReadGui(gl, G.titelzeile) || G.esca) {
            G.esca = true;
            endedBy = EndPath::Abort;
            throw ProgramEnd("Eingabe Passwort abgebrochen");
        }
    }
    G.passwok = !unreadable && pwPruefen(pass1);
    if (G.passz >= 3 && !G.passwok) quitte("veqmenu", 1056);
}

void startseite() {
    Globals& G = g();
    if (xb::alltrim(G.bsfont).empty()) {
        G.bsfont = G.bs1280 ? "72.Arial" : "96.Arial";
        G.bsfarbe = 2;
    }
    G.titelzeile = "VEQ Auftragsbearbeitung - Startseite     ";
    G.wrow1 = G.wrow - 6;
    const std::int64_t bytes = os::freeSpace(std::string(1, os::currentDrive()));
    G.platte = bytes < 0 ? 0 : static_cast<double>(bytes / 1024 / 1024);
    const std::string nbsp3 = "\u00A0\u00A0\u00A0";
    ui::GetList gl;
    gl.frame(0, 0, G.wcol * G.wx + G.wx1, G.wrow * G.wy + G.wy1).withId("oStatic1").withColours({}, G.color2);
    gl.text(14, 12, "V E Q    A U F T R A G ")
        .withFont(G.bsfont)
        .withColours(static_cast<int>(G.bsfarbe), {});
    const double row = G.wrow - 6;
    gl.text(row, 12, "Freier Speicher: ").withColours(G.color1, G.color2);
    gl.text(row, 26 + G.wx, xb::str(G.platte, 7, 0) + nbsp3).withColours(G.color1, G.color2);
    gl.text(row, 37, "MB" + nbsp3).withColours(G.color1, G.color2);
    gl.text(row, 47 + G.wx, "Bearbeitungsdatum    ");
    gl.get(row + G.hz, 70, ui::anchor(G.arbdatum, "arbdatum"));
    if (!ReadGui0(gl, G.titelzeile) || G.esca) quitte("veqmenu", 286);
}

int MAIN(std::string_view kundenfirma, Shell& shell) {
    Globals& G = g();
    auto& ws = dbf::workspace();
    endedBy = EndPath::None;
    clearProgramEnd();
    setShell(&shell);
    struct ExitHook {
        ~ExitHook() {
            closeTables();
            setShell(nullptr);
        }
    } exitHook;

    try {
        G.hz = -0.15;
        G.kundenfirma = kundenfirma.empty() ? std::string("KEINE") : std::string(kundenfirma);
        G.vschalter = "N";
        varinit();
        ws.setHideDeleted(true);

        ui::MainWindow& window = mainWindow();
        window.setTitle(mainTitle());
        shell.openMainWindow(window, static_cast<int>(G.winx), static_cast<int>(G.winy));

        if (!resolutionAtStart()) return 0;
        callAction("monreorg");
        G.userantwort = "N";
        const int selected = ws.selected();
        if (!mehrfachstart()) return 0;
        G.wnr = "H9999";
        ws.select(selected);
        G.errorcount = 0;
        if (!programmlesen()) return 0;
        ui::setKeyHook([](int code) { return hotKey(code, true); });
        G.ovar = "ostatic1";

        G.passwok = false;
        G.passz = 0;
        while (!G.passwok) pw();

        G.esca = false;
        G.lStatus = false;
        G.ovar = "ostatic1";
        startseite();
        erzeugeMenuSystem(window);
    } catch (const ProgramEnd&) {
        return 0;
    } catch (const std::exception& e) {
        // A table the start cannot read: told and logged like a failed action; no start.
        actionFailed("MAIN", e.what());
        return 1;
    }

    shell.loop();
    if (endedBy == EndPath::None && !programEndRequested()) resolutionAndCounterAtEnd();
    return 0;
}

}  // namespace veq
