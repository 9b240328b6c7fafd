/*
 * Gives the program-wide state its defaults and then replaces them step by step with what the
 * tables hold. vorgaben() fixes the order: plain values first, then the path table, then the
 * server drive, the window settings and the firm's tables, which are looked for in the folders
 * known by then. The answers of the later steps are collected into one result while the rest still
 * run; a cancelled dialog leaves through a ProgramEnd exception instead. wfensterlese() and
 * farbausles() read from the current work area, so their callers must select and position it.
 */
#include "frame/vorgaben.h"

#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/pfadein.h"
#include "common/savedvars.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {



// The program ends in an orderly way: everything written and closed.
[[noreturn]] void beenden(const std::string& why) {
    // Changes are committed before the areas close and before the exception goes up to MAIN(),
    // which answers exit code 0 for it.
    dbf::workspace().commitAll();
    dbf::workspace().closeAll();
    throw ProgramEnd(why);
}

}  // namespace

// Uses `wcol` as varinit() set it, because vorgaben() runs this before the window table is read.
// With 200 columns a hint is padded to 180 characters and "Abbruch = ESC " follows, 194 in all. A
// text longer than that room is not cut; the key hint then moves to the right.
void keyHelpTexts() {
    const long width = static_cast<long>(g<Workstation>().wcol) - 20;  // room left of the key hint
    auto hint = [width](std::string_view h) {
        std::string t(h);
        if (static_cast<long>(xb::len(t)) < width) t = xb::padr(t, width);
        return t + "Abbruch = ESC ";
    };
    // Twenty entries exist though only 0 to 7 are filled here, so the indexes 8 to 19 give an
    // empty string instead of reaching past the end.
    g<StartUp>().mtext.assign(20, std::string());
    g<StartUp>().mtext[0] = xb::space(static_cast<long>(g<Workstation>().wcol));
    g<StartUp>().mtext[1] = hint("");
    g<StartUp>().mtext[2] = hint("Suche mit 0");
    g<StartUp>().mtext[3] = hint("Leerer Schlüsselbegriff = Suche nach Schlüssel");
    g<StartUp>().mtext[4] = hint("Druckerauswahl mit  Leerfeld und Enter");
    g<StartUp>().mtext[5] = "Steuersequenzen als Dezimalwerte  -  Leerzeichen mit Cursor rechts  ";
    g<StartUp>().mtext[6] = hint("Suchbegriff eingeben");
    g<StartUp>().mtext[7] = hint("0 zeigt die jüngsten Aufträge");
}

// Eighteen words in steps of 15 characters, 270 in all. This is not the list of
// m_ausschlussListe(): ZULAGE and MONTEURSTUNDEN stand only here, LEERZEILE only there. The blanks
// are typed by hand, so a new word must be filled up to 15 or the words after it shift.
std::string ausschlussListe() {
    return std::string("INSGEMEIN      ZULAGE         DIMTEXT        TEXTZEILE      ") +
           "TITELANFANG    PROJEKT        KUPFERBASIS    TITELENDE      " +
           "RESTZAHLUNG    SEITENUMBRUCH  GRUPPENARTIKEL NACHTEXT       " +
           "PROTEXT        INSTEXT        NACHLASS       MONTEURSTUNDEN " + "LOHN           E              ";
}

// Takes the window settings from the current record. A field the table lacks mostly leaves its
// variable as it was, so a table with fewer fields works with the values of varinit(). The caller
// must have found the record first, as windowSettings() does with seek().
bool wfensterlese() {
    dbf::WorkArea& a = dbf::workspace().current();
    auto has = [&a](std::string_view f) { return a.hasField(f); };
    // A field that exists is taken whatever its number, so a zero replaces the default too.
    auto num = [&](std::string_view f, double& var) {
        if (has(f)) var = fieldNumber(a, f);
    };
    // Three outcomes: no field keeps the old font, a blank field gives the fallback, and other
    // text is taken without its outer blanks.
    auto font = [&](std::string_view f, std::string& var, std::string_view fallback) {
        if (!has(f)) return;
        std::string v = xb::alltrim(fieldText(a, f));
        var = v.empty() ? std::string(fallback) : v;
    };
    if (has("W_TITEL")) {
        g<StartUp>().w_titel = xb::alltrim(fieldText(a, "W_TITEL"));
        // The trim also removes the blank after a closing dash, so it is put back: "Auftrag - "
        // becomes "Auftrag -" and then "Auftrag - " again. The test for empty must come first, as
        // back() needs at least one character.
        if (!g<StartUp>().w_titel.empty() && g<StartUp>().w_titel.back() == '-') g<StartUp>().w_titel += ' ';
    }
    if (has("TITELZEILE")) g<DialogState>().titelzeile = xb::alltrim(fieldText(a, "TITELZEILE"));
    for (auto [f, var] : {std::pair{"WROW", &g<Workstation>().wrow}, {"WCOL", &g<Workstation>().wcol}, {"WX", &g<Workstation>().wx}, {"WY", &g<Workstation>().wy},
                          {"WX1", &g<Workstation>().wx1}, {"WY1", &g<Workstation>().wy1}, {"HV", &g<Workstation>().hv}, {"VV", &g<Workstation>().vv}, {"DF", &g<StartUp>().df},
                          {"WROWPOPUP", &g<StartUp>().wrowpopup}, {"WCOLPOPUP", &g<StartUp>().wcolpopup}, {"WROWMSG", &g<StartUp>().wrowmsg},
                          {"WCOLMSG", &g<StartUp>().wcolmsg}, {"WINX", &g<Workstation>().winx}, {"WINY", &g<Workstation>().winy},
                          {"PWARTEZEIT", &g<Messages>().pwz}, {"VWZ", &g<StartUp>().vwz}, {"MWARTEZEIT", &g<Messages>().wz},
                          {"LEFT1", &g<StartUp>().left1}, {"LEFT2", &g<StartUp>().left2}, {"LEFT3", &g<StartUp>().left3}, {"LEFT4", &g<StartUp>().left4},
                          {"BUTTON1", &g<Workstation>().button1}, {"BUTTON2", &g<Workstation>().button2}, {"FA1", &g<Workstation>().fa1}})
        num(f, *var);
    // Has to come after the loop, which may have changed `wz` from MWARTEZEIT. Without a WZ field
    // and with MWARTEZEIT 2, `kwz` becomes 2 and `wz1` becomes 5.
    g<StartUp>().kwz = has("WZ") ? fieldNumber(a, "WZ") : g<Messages>().wz;
    g<Messages>().wz1 = (has("WZ") ? fieldNumber(a, "WZ") : g<Messages>().wz) + 3;
    font("TEXTFONT", g<Workstation>().textfont, "10.Arial");
    // No fallback here: a blank font stays blank, and startseite() then chooses one.
    if (has("BSFONT")) g<StartUp>().bsfont = fieldText(a, "BSFONT");
    if (has("BSFARBE")) g<StartUp>().bsfarbe = xb::val(fieldText(a, "BSFARBE")).value;
    font("TEXTFONT1", g<Workstation>().textfont1, "10.Arial fett");
    font("FELDFONT", g<Workstation>().feldfont, "10.Tahoma");
    font("TABFONT", g<Workstation>().tabfont, "10.Tahoma");
    if (has("MEMOFONT")) {
        // A blank memo font borrows the TABFONT field itself, not the variable `tabfont`, so with
        // both fields blank `memofont` is empty and not "10.Tahoma".
        std::string m = fieldText(a, "MEMOFONT");
        if (xb::alltrim(m).empty() && has("TABFONT")) m = fieldText(a, "TABFONT");
        g<Workstation>().memofont = xb::alltrim(m);
    }
    // The position in this array is the colour number less one, so the order must not change.
    int* colours[] = {&g<Workstation>().color1,  &g<Workstation>().color2,  &g<Workstation>().color3,  &g<Workstation>().color4,  &g<Workstation>().color5,  &g<Workstation>().color6,  &g<Workstation>().color7,
                      &g<Workstation>().color8,  &g<Workstation>().color9,  &g<Workstation>().color10, &g<Workstation>().color11, &g<Workstation>().color12, &g<Workstation>().color13, &g<Workstation>().color14,
                      &g<Workstation>().color15, &g<Workstation>().color16, &g<Workstation>().color17, &g<Workstation>().color18, &g<Workstation>().color19, &g<Workstation>().color20};
    // COLOR13 stands for the whole group up to 20. Without it only 1 to 12 are read, and `color17`
    // and `color18` keep the copies made in varinit().
    const int last = has("COLOR13") ? 20 : 12;
    for (int n = 1; n <= last; ++n) {
        const std::string f = "COLOR" + std::to_string(n);
        if (has(f)) *colours[n - 1] = static_cast<int>(fieldNumber(a, f));
    }
    if (has("MULTICAL")) g<FrameState>().multical = fieldText(a, "MULTICAL");
    g<Workstation>().fa = g<Workstation>().fa1;
    // The lower bound of zero keeps a negative number from the cast to an unsigned type. 200
    // columns give 198 underscores and a blank; a width of 1 gives the blank alone.
    g<Workstation>().w_rahmtext3 = std::string(static_cast<std::size_t>(std::max(0.0, g<Workstation>().wcol - 2)), '_') + " ";
    return true;
}

// The position of a record decides which colour it is. Six records are read in turn from the
// current one on, so the order of the next() calls mirrors the order of the table and must not be
// rearranged. Running out of records gives empty strings, not an error.
bool farbausles() {
    dbf::WorkArea& a = dbf::workspace().current();
    auto next = [&a] {
        std::string v = a.eof() ? std::string() : fieldText(a, "FARBWERT");
        a.skip(1);
        return v;
    };
    g<StartUp>().farbe1 = next();
    // Keeps the last three characters of the trimmed text: "W/B,N/W" gives "N/W".
    g<StartUp>().farbe111 = xb::right(xb::alltrim(g<StartUp>().farbe1), 3);
    g<StartUp>().farbe4 = next();
    // Derived from the value just read; it uses up no record of its own.
    g<StartUp>().farbe3 = g<StartUp>().farbe4 + "*";
    g<StartUp>().farbe7 = next();
    g<StartUp>().farbe6 = next();
    g<StartUp>().farbe8 = next();
    g<StartUp>().farbe5 = next();
    g<StartUp>().farbe11 = " W/B,N/W,N,N,N/W";
    return true;
}

namespace start {

// The dialog appears at each start for as long as the file exists; without it the step only sets
// `unc`. The name has no folder, so reading and saving use the current one, and the step has to
// run before serverDrive() changes it.
void uncSettings() {
    g<Network>().unc = true;
    const std::string uncliste = "unc.xbm";
    if (!os::isFile(uncliste)) return;
    restoreVariables(uncliste, uncName);
    // When the file switched `unc` off, its two paths are dropped and the dialog begins with blank
    // ones.
    if (!g<Network>().unc) {
        g<Network>().unc = true;
        g<Network>().uncs = g<Network>().uncl = std::string(40, ' ');
    }
    // Brings restored paths to the same 40 characters the blank defaults have.
    g<Network>().uncs = xb::padr(g<Network>().uncs, 40);
    g<Network>().uncl = xb::padr(g<Network>().uncl, 40);
    g<DialogState>().wnr = "H9999    ";
    ui::GetList list;
    list.text(1, 60, g<DialogState>().wnr);
    list.text(3, 5, "UNC-Laufwerk   ");
    list.get(2.8, 23, ui::anchor(g<Network>().uncs, "uncs"));
    list.text(4.5, 5, "UNC lokales LW ");
    list.get(4.3, 23, ui::anchor(g<Network>().uncl, "uncl"));
    if (!ReadGui(list, g<DialogState>().titelzeile)) beenden("UNC-Dialog abgebrochen");
    saveVariables(uncliste, "unc");
}

// Compares the start drive with the PLW field and lets the user correct a difference. A start from
// F with "G" stored opens the dialog with F filled in; a stored "+" accepts whichever drive. Then
// it moves to the drive in `plwdf`, returns to the program's folder and opens the table again. The
// answer is that of this second opening, which is left open for the caller.
bool serverDrive(const std::string& plwdf1) {
    dbf::WorkArea& a = selectArea(area::FIKONST1);
    if (!xb::alltrim(plwdf1).empty()) os::changeDrive(plwdf1[0]);
    g<DialogState>().titelzeile = "Falsches Serverlaufwerk     ";
    if (netopen("fikonst1", "S", 0, g<Network>().netdf, g<Folders>().stpfad)) {
        std::string plw1 = plwdf1;
        const std::string plw = xb::upperTrim(fieldText(a, "PLW"));
        if (xb::upperTrim(plwdf1) != plw && plw != "+") {
            // The record is locked only to write the value entered, never while the
            // dialog is on screen.
            g<DialogState>().wnr = "H9999    ";
            plw1 = xb::padr(plw1, 1);
            ui::GetList list;
            list.text(1, 60, g<DialogState>().wnr);
            list.text(3, 5, "Serverlaufwerk   ");
            list.get(2.8, 23, ui::anchor(plw1, "plw1"), "!");
            if (!ReadGui(list, g<DialogState>().titelzeile)) beenden("Serverlaufwerk abgebrochen");
            // Without the lock the value cannot be stored, and going on would leave the table and
            // the session with different drives, so the program ends.
            if (!reclock()) {
                g<Messages>().msg1 = "Wert konnte nicht in die Firmenkonstanten eingetragen werden     ";
                g<Messages>().msg2 = "Programm wird beendet    ";
                nbox(g<Messages>().wz, g<DialogState>().wnr, 2, {g<Messages>().msg1, g<Messages>().msg2});
                beenden("Serverlaufwerk nicht eingetragen");
            }
            a.fieldPut("PLW", xb::Value(xb::upper(plw1)));
            a.commit();
            // Trimmed, unlike the value written to the table: a blank entry leaves `plwdf` empty,
            // and the test below then skips the change of drive instead of reading a first
            // character that is not there.
            g<Network>().plwdf = xb::upperTrim(plw1);
        }
    }
    a.close();
    if (!g<Network>().plwdf.empty() && g<Network>().plwdf != "+") os::changeDrive(g<Network>().plwdf[0]);
    os::changeFolder(g<Session>().exepfad);
    selectArea(area::FIKONST1);
    return netopen("fikonst1", "S", 0, g<Network>().netdf, g<Folders>().stpfad);
}

void siblingProgram() {
    g<FirmSettings>().faktexe = false;
    // One of the names is enough; the loop never sets the flag back.
    for (auto exe : {"BRISKAL.EXE", "QUARTEL5.EXE", "QUARTEL.EXE"})
        if (os::isFile(g<Session>().exepfad + exe)) g<FirmSettings>().faktexe = true;
}

void windowSettings() {
    selectArea(area::WFENSTER_START);
    g<Network>().mapp = 1;
    // A window table in the local folder goes before the shared one, so a workstation can have its
    // own sizes and fonts.
    g<Folders>().fensterpfad = os::isFile(g<Folders>().localpfad + "wfenster.dbf") ? g<Folders>().localpfad : g<Folders>().stpfad;
    if (netopen("wfenster", "S", 1, g<Network>().netdf, g<Folders>().fensterpfad, {"wfenster"})) {
        dbf::WorkArea& a = dbf::workspace().current();
        // Without a matching record the values from varinit() stay, and `sh1` keeps the 18 set in
        // vorgaben().
        if (a.seek(xb::Value(g<Network>().mapp, 0))) {
            wfensterlese();
            if (a.hasField("BUTTON2")) g<StartUp>().sh1 = fieldNumber(a, "BUTTON2");
        }
    }
    dbf::workspace().area(area::WFENSTER_START).close();
}

bool customerAndEinvoice() {
    dbf::WorkArea& p = selectArea(area::PERSDAT);
    // A damaged customer table stays closed (the master set told why): the start goes on.
    if (!p.used() && !damagedMaster("PERSDAT")) {
        // Nine names for the count of 9 passed to netopen(); a name added or removed here needs
        // the count changed too.
        const std::vector<std::string> ix = {"persdat", "perskurz", "persdat2", "persplz", "persort",
                                             "persadr3", "perstel", "persnam", "persvor"};
        if (!netopen("persdat", "S", 9, g<Network>().netdf, g<Folders>().stpfad, ix)) return false;
    }
    // For a table that stayed closed `nameex` keeps its earlier value. The customer table is left
    // open, while FIKONST5 below is closed once its two flags are read.
    if (p.used()) {
        if (p.orderCount() > 0) p.setOrder(1);
        g<RunState>().nameex = p.hasField("NAME");
    }
    dbf::WorkArea& f = selectArea(area::FIKONST5);
    if (!netopen("fikonst5", "S", 0, g<Network>().netdf, g<Folders>().stpfad)) return false;
    // A table without the field counts as switched off, so a missing column is no failure.
    g<FirmSettings>().isxrechnung = f.hasField("RFIKO9") && xb::eq(fieldText(f, "RFIKO9"), "J");
    g<FirmSettings>().isfacturx = f.hasField("RFIKOX") && xb::eq(fieldText(f, "RFIKOX"), "J");
    f.close();
    return true;
}

}  // namespace start

// Answers true only when the collected steps succeeded; on false `esca` is set as well. Some
// values set here replace those of varinit(), which sets a few of them once more after the return.
bool vorgaben() {
    // The values the creation of the variables gives.
    g<DialogState>().wnr = "H9999  ";
    g<DocumentContext>().wnr1 = "H9999  ";
    g<DocumentContext>().vwnr.assign(37, "VWNR");
    for (std::string* w : {&g<DocumentContext>().wnr0, &g<DocumentContext>().wnr2, &g<DocumentContext>().wnr3, &g<DocumentContext>().wnr4, &g<DocumentContext>().wnr5, &g<DocumentContext>().wnr6, &g<DocumentContext>().wnr7, &g<DocumentContext>().wnr8, &g<DialogState>().wnr9, &g<DocumentContext>().wnr10})
        *w = "WNR";
    g<DocumentContext>().wnr1 = "H9999  ";
    g<DialogState>().persnrsuch = xb::Value(std::string(5, ' '));
    g<PrintOptions>().ctargetfile = "xx";
    g<Network>().dalias.clear();
    g<Messages>().pmsg = "Das Dokument wird für den Druck vorbereitet";
    g<Session>().cAnd = ",";
    g<PrintOptions>().varprsp = 0;
    g<Network>().netdf = 2;
    g<FrameState>().rechart = "X";
    g<FrameState>().capp = "N";
    g<FrameState>().multical = "N";
    g<Session>().stype = "C";
    g<StartUp>().sh1 = 18;
    g<Session>().oende = true;
    g<Network>().match = "J";
    g<RunState>().test = "N";
    g<PrintOptions>().testf = "N";
    g<PrintOptions>().fieldtest = false;
    g<Messages>().v803 = "J";
    g<Workstation>().fa = g<Workstation>().fa1 = 1;
    g<Session>().dz = ".";
    g<Session>().faktart = "K";
    g<Session>().progendung = ".doc";
    g<Session>().progansi = "N";
    g<PrintOptions>().cprogkenne = "X";
    g<Network>().uncs = g<Network>().uncl = std::string(40, ' ');
    g<Network>().mapp = 1;
    g<RunState>().xfleer = true;
    g<StartUp>().nulldat = xb::Date();

    // The start drive, kept unchanged through the step.
    g<Network>().plwdf = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(os::currentDrive()))));
    const std::string plwdf1 = g<Network>().plwdf;
    g<FrameState>().xdoppel = false;
    g<RunState>().isartierf = false;
    g<FirmSettings>().waehrungex = false;
    g<StartUp>().leersuch = true;
    g<PrintOptions>().druck5 = false;
    g<FirmSettings>().pmin = 0;
    g<RunState>().leertext = " ";

    start::uncSettings();

    g<RunState>().artstamm = false;
    g<FirmSettings>().pman = "N";
    g<Workstation>().vv = 0;
    g<PrintOptions>().vvar = "XX";
    g<StartUp>().peer = false;
    g<DocumentContext>().f6ok = g<DocumentContext>().f8ok = g<DocumentContext>().f7gr = false;
    g<DocumentContext>().altzeile = -1;
    keyHelpTexts();
    g<DocumentContext>().adruck = false;
    g<FrameState>().bridge2 = false;
    g<Messages>().bs = false;
    g<Network>().locktime = 10;
    g<RunState>().lockerr = false;
    g<DocumentContext>().umsatz = g<DocumentContext>().sumsatz = 0;
    g<PrintOptions>().skschalt = g<PrintOptions>().skgesamt = "J";

    selectArea(area::XPFADE);
    // The steps below look for their tables in the folders of the path table, so this failure ends
    // the step at once instead of being collected in `complete`.
    if (!pfadopen()) {
        dbf::workspace().area(area::XPFADE).close();
        g<DialogState>().esca = true;
        return false;
    }
    pfadeinlese();
    dbf::workspace().area(area::XPFADE).close();

    bool complete = start::serverDrive(plwdf1);
    start::siblingProgram();
    datopen("S");
    g<FirmSettings>().eurosumme = "N";
    g<Session>().waehrungdf = "EUR";
    start::windowSettings();
    // The call stands to the left of &&, so it runs even when `complete` is already false. The
    // other way round, the first failure would skip the steps after it.
    complete = start::customerAndEinvoice() && complete;

    // The second half: every step runs, so that the defaults of a table that could not
    // be read stay complete.
    complete = start::optionFlags() && complete;
    start::debtorAccounts();
    complete = start::printerSettings() && complete;
    // Runs on a line of its own for the same reason: its result is joined only after the call.
    const bool switches = start::testSwitches();
    complete = switches && complete;
    start::layoutConstants();
    start::labelTexts();
    complete = start::firmConstants() && complete;
    complete = start::firmSwitches() && complete;
    // A failed step ends in the same flag as a cancelled dialog; varinit() tests it together with
    // the answer.
    if (!complete) g<DialogState>().esca = true;
    return complete;
}

}  // namespace veq
