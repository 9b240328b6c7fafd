/*
 * Carries a program run from the first values to the exit code. MAIN() goes through the start
 * steps in turn, and a checked step that answers false ends the run before the menu is built;
 * after the menu the shell's event loop takes over. An abort travels as a ProgramEnd exception,
 * while the menu item asks the loop to stop. `endedBy` records which way was taken, so that the
 * start counter is not lowered twice, and the exit hook in MAIN() closes the tables when it is
 * left.
 */
#include "frame/veqmenu.h"

#include "common/format.h"
#include "ui/read.h"

#include <cstdint>
#include <vector>

#include "common/dialogkit.h"
#include "frame/adrfiko.h"
#include "common/docnumbers.h"
#include "common/help.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/runningprograms.h"
#include "dbf/workspace.h"
#include "frame/auswahl.h"
#include "frame/menubar.h"
#include "frame/menuframe.h"
#include "frame/passwerf.h"
#include "frame/programm.h"
#include "frame/repairnotice.h"
#include "frame/smallactions.h"
#include "frame/alleinbetrieb.h"
#include "frame/stickyordner.h"
#include "frame/buerogruppe.h"
#include "frame/startcount.h"
#include "frame/articlepriceupgrade.h"
#include "frame/startforms.h"
#include "frame/varinit.h"
#include "os/filetools.h"
#include "os/launcher.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// A fixed path; the callers of runSetres() test for the file first, so a workstation without the
// tool keeps its resolution.
const char* const kSetres = "c:\\veq\\setres.exe";
// Reset by MAIN(), set by ende(), quitte() and a cancelled pw(). None after the loop means that it
// was left through none of them.
EndPath endedBy = EndPath::None;

// The resolution tool with the arguments of a command line "c:\veq\setres <args>".
void runSetres(const std::string& commandLine) {
    // The prefix is cut off by its length of 14 characters, not compared, so it must stay equal to
    // the text resolutionAtStart() puts before the arguments. A line with nothing after it starts
    // the tool without arguments.
    const std::string prefix = "c:\\veq\\setres ";
    const std::string args = commandLine.size() > prefix.size() ? commandLine.substr(prefix.size()) : "";
    os::launcher().start(kSetres, os::splitArguments(args), true);
}

// The switch and the two command lines from VRES; false when the start must end.
bool resolutionAtStart() {
    // A missing tool or user table is no error: the start simply goes on. A table that is there
    // but cannot be opened answers false and ends it.
    if (!os::isFile(kSetres) || !os::isFile(xb::alltrim(g<Folders>().localpfad) + "user.dbf")) return true;
    auto& ws = dbf::workspace();
    ws.select(area::USER);
    if (!netopen("USER", "E", 0, g<Network>().netdf, g<Folders>().localpfad)) return false;
    dbf::WorkArea& user = ws.area(area::USER);
    user.goTop();
    // VRES holds the switch, the start arguments and the end arguments, parted by commas. "J,800
    // 600,1024 768" sets the switch to "J", runs the tool with "800 600" now and keeps "1024 768"
    // for the end. With a single comma the text after it serves the end, and the start line has no
    // arguments. Without a comma `vschalter` keeps the "N" from MAIN().
    const std::string vres = fieldex("VRES") && !user.eof() ? user.fieldGet("VRES").text() : std::string();
    if (!xb::alltrim(vres).empty()) {
        const auto comma = vres.find(',');
        if (comma != std::string::npos) {
            g<FrameState>().vschalter = vres.substr(0, comma);
            if (xb::upper(xb::rtrim(g<FrameState>().vschalter)) == "J") {
                const std::string rest = vres.substr(comma + 1);
                const auto second = rest.find(',');
                const std::string startArgs = second == std::string::npos ? std::string() : rest.substr(0, second);
                const std::string endArgs = second == std::string::npos ? rest : rest.substr(second + 1);
                g<FrameState>().vres1 = "c:\\veq\\setres " + startArgs;
                g<FrameState>().vres2 = "c:\\veq\\setres " + xb::alltrim(endArgs);
                runSetres(g<FrameState>().vres1);
            }
        }
    }
    zuneu(area::USER);
    return true;
}

// The end steps both regular end paths share: the resolution back, the counter lowered.
void resolutionAndCounterAtEnd() {
    // resolutionAtStart() fills `vres2` only when the switch is "J", so the same test keeps an
    // empty line from being run here.
    if (os::isFile(kSetres) && xb::upper(xb::rtrim(g<FrameState>().vschalter)) == "J") runSetres(g<FrameState>().vres2);
    startzaehlerSenken();
}

// The exit hook: every table written and closed.
void closeTables() {
    // A failed commit must neither keep the tables open nor leave this function: the exit hook
    // calls it from a destructor, where an escaping exception ends the process.
    try {
        dbf::workspace().commitAll();
    } catch (...) {
        // Each area still tries to write its own changes as it closes.
    }
    closeEveryTable();
}

// One key in one place. The same code may stand twice, with `inDialog` telling the two apart:
// Alt+F9 runs memzeige() in a dialog and the action "detail" on the main window.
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

// The first entry that matches both code and place wins. Ctrl+F7 has an entry for dialogs only, so
// on the main window it runs nothing and answers false.
bool hotKey(int code, bool inDialog) {
    for (const auto& k : hotKeys()) {
        if (k.code == code && k.inDialog == inDialog) {
            k.run();
            return true;
        }
    }
    return false;
}

// Reads the version at the moment of the call, so it belongs after varinit(), which appends the
// test suffix.
std::string mainTitle() {
    return std::string(63, ' ') + "VEQ Auftragsbearbeitung" + std::string(41, ' ') + "Version " + g<Session>().version +
           std::string(7, ' ') + g<Session>().stand + std::string(4, ' ');
}

void appsys() {}

// Closes nothing itself: during the start the exception unwinds to MAIN(), whose exit hook writes
// and closes the tables. quitte("veqmenu", 1056) names "Prozedur VEQMENU  Zeile 1056" in its
// message.
[[noreturn]] void quitte(std::string_view anw, double zeile) {
    const std::string line = "Das Programm wird beendet, Prozedur " + xb::upper(anw) + "  Zeile " +
                             wholeNumberRounded(zeile) + std::string(4, ' ');
    g<DialogState>().wnr = "H9015";
    nbox(20, "H9015", 1, {line});
    endedBy = EndPath::Abort;
    throw ProgramEnd(line);
}

// The tables are written before the resolution and the counter are touched; the second pass closes
// whatever those steps may have opened. Both `endedBy` and the requested end keep MAIN() from
// repeating the steps after the loop.
void ende() {
    closeTables();
    resolutionAndCounterAtEnd();
    closeTables();
    endedBy = EndPath::Menu;
    requestProgramEnd();
}

// The file is read anew for each attempt. If it is missing, the start may pass; if it is
// unreadable, the dialog comes and refuses whatever is typed; if it has no password set, nothing
// is asked and pwPruefen() decides on 15 blanks. MAIN() calls this until `passwok` is true or an
// exception ends the start.
void pw() {
    const Passwort stored = pwLesen();
    // A file that is there but cannot be read protects the start all the same: no entry
    // matches it. Only a missing file means no password.
    const bool unreadable = !stored.present && os::isFile(passwortDatei());
    if (!stored.present && !unreadable) {
        g<FrameState>().passwok = true;
        return;
    }
    // Counted before the dialog, so the first one shows attempt 1 and the third failure is the one
    // that ends the program.
    g<FrameState>().passz += 1;
    std::string pass1(15, ' ');
    if (unreadable || stored.set()) {
        g<DialogState>().wnr = "H00016";
        g<DialogState>().titelzeile = "Eingabe Passwort    ";
        ui::GetList gl;
        gl.text(1, 60, g<DialogState>().wnr);
        gl.text(1, 5, "Versuch " + xb::str(g<FrameState>().passz, 10, 0)).withColours(g<Workstation>().color1, g<Workstation>().color2);
        gl.text(3, 5, "Passwort  ESC=Ende  ");
        gl.get(3 + g<Workstation>().hz, 27, ui::anchor(pass1, "pass1")).withMasked();
        // Cancelling ends the start at once, without the message quitte() shows.
        if (!ReadGui(gl, g<DialogState>().titelzeile) || g<DialogState>().esca) {
            g<DialogState>().esca = true;
            endedBy = EndPath::Abort;
            throw ProgramEnd("Eingabe Passwort abgebrochen");
        }
    }
    g<FrameState>().passwok = !unreadable && pwPruefen(pass1);
    if (g<FrameState>().passz >= 3 && !g<FrameState>().passwok) quitte("veqmenu", 1056);
}

void startseite() {
    // Applies when the window table gave no font for this page. The colour is then set to 2 as
    // well, even if the table held one.
    if (xb::alltrim(g<StartUp>().bsfont).empty()) {
        g<StartUp>().bsfont = g<FirmSettings>().bs1280 ? "72.Arial" : "96.Arial";
        g<StartUp>().bsfarbe = 2;
    }
    g<DialogState>().titelzeile = "VEQ Auftragsbearbeitung - Startseite     ";
    g<FrameState>().wrow1 = g<Workstation>().wrow - 6;
    const std::int64_t bytes = os::freeSpace(std::string(1, os::currentDrive()));
    // A negative answer counts as no free space. The integer divisions round down: 5000000000
    // bytes show as 4768 MB.
    g<FrameState>().platte = bytes < 0 ? 0 : static_cast<double>(bytes / 1024 / 1024);
    const std::string nbsp3 = "\u00A0\u00A0\u00A0";
    ui::GetList gl;
    windowFrame(gl).withId("oStatic1").withColours({}, g<Workstation>().color2);
    gl.text(14, 12, "V E Q    A U F T R A G ")
        .withFont(g<StartUp>().bsfont)
        .withColours(static_cast<int>(g<StartUp>().bsfarbe), {});
    const double row = g<Workstation>().wrow - 6;
    gl.text(row, 12, "Freier Speicher: ").withColours(g<Workstation>().color1, g<Workstation>().color2);
    gl.text(row, 26 + g<Workstation>().wx, xb::str(g<FrameState>().platte, 7, 0) + nbsp3).withColours(g<Workstation>().color1, g<Workstation>().color2);
    gl.text(row, 37, "MB" + nbsp3).withColours(g<Workstation>().color1, g<Workstation>().color2);
    gl.text(row, 47 + g<Workstation>().wx, "Bearbeitungsdatum    ");
    // Edits the processing date in place, so the date entered here is the one the session goes on
    // with.
    gl.get(row + g<Workstation>().hz, 70, ui::anchor(g<Session>().arbdatum, "arbdatum"));
    if (!ReadGui0(gl, g<DialogState>().titelzeile) || g<DialogState>().esca) quitte("veqmenu", 286);
}

int MAIN(std::string_view kundenfirma, Shell& shell) {
    auto& ws = dbf::workspace();
    // This state outlives a call, so a second run would otherwise begin with the end of the first.
    endedBy = EndPath::None;
    clearProgramEnd();
    setShell(&shell);
    // Declared before the try block, so its destructor runs for each return below, the early ones
    // included. The shell is withdrawn last, after the steps that may still need it.
    struct ExitHook {
        ~ExitHook() {
            alleinBetriebEnde();
            closeTables();
            // Only once every table is written: a restore waiting for this workstation
            // to leave replaces them next.
            programLeaves();
            setShell(nullptr);
        }
    } exitHook;

    try {
        g<Workstation>().hz = -0.15;
        g<FrameState>().kundenfirma = kundenfirma.empty() ? std::string("KEINE") : std::string(kundenfirma);
        // Stands when VRES gives no switch: the end steps then leave the resolution alone.
        g<FrameState>().vschalter = "N";
        // Comes before the window is opened, because the title, the width and the height are taken
        // from what it sets.
        varinit();
        ws.setHideDeleted(true);
        tellIndexRepairs();

        ui::MainWindow& window = mainWindow();
        window.setTitle(mainTitle());
        shell.openMainWindow(window, static_cast<int>(g<Workstation>().winx), static_cast<int>(g<Workstation>().winy));
        bueroGruppeAmStart();
        if (!ordnerOhneStickyBit()) return 0;

        if (!resolutionAtStart()) return 0;
        // Known to a master restore before it touches a table: one that runs ends the start.
        if (!programAtWork()) return 0;
        callAction("monreorg");
        callAction("ruecksicherungabschliessen");
        g<FrameState>().userantwort = "N";
        // The two checks below may select another area, so the current one is noted here and
        // selected again after them.
        const int selected = ws.selected();
        if (!alleinBetrieb()) return 0;
        if (!mehrfachstart()) return 0;
        g<DialogState>().wnr = "H9999";
        ws.select(selected);
        g<Messages>().errorcount = 0;
        if (!programmlesen()) return 0;
        formsUpToDateAtStart();
        articlePricesUpToDateAtStart();
        // Set before the password dialog, so the help keys are there too. Keys reported through
        // this hook count as pressed in a dialog.
        ui::setKeyHook([](int code) { return hotKey(code, true); });
        g<StartUp>().ovar = "ostatic1";

        g<FrameState>().passwok = false;
        g<FrameState>().passz = 0;
        while (!g<FrameState>().passwok) pw();

        g<DialogState>().esca = false;
        g<DialogState>().lStatus = false;
        g<StartUp>().ovar = "ostatic1";
        startseite();
        firmDataAtFirstStart();
        erzeugeMenuSystem(window);
    } catch (const ProgramEnd&) {
        return 0;
    } catch (const std::exception& e) {
        // A table the start cannot read: told and logged like a failed action; no start.
        actionFailed("MAIN", e.what());
        return 1;
    }

    shell.loop();
    // Covers a loop that ended without ende(). After ende() the counter has already been lowered
    // and must not go down twice.
    if (endedBy == EndPath::None && !programEndRequested()) resolutionAndCounterAtEnd();
    return 0;
}

}  // namespace veq
