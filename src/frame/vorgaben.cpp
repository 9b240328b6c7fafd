#include "frame/vorgaben.h"

#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/areas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "frame/pfadein.h"
#include "frame/savedvars.h"
#include "os/filetools.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string upperTrim(std::string_view s) { return xb::upper(xb::alltrim(s)); }

dbf::WorkArea& select(int area) { return dbf::workspace().select(area); }

double number(dbf::WorkArea& a, std::string_view field) { return a.fieldGet(field).number(); }

// The program ends in an orderly way: everything written and closed.
[[noreturn]] void beenden(const std::string& why) {
    dbf::workspace().commitAll();
    dbf::workspace().closeAll();
    throw ProgramEnd(why);
}

}  // namespace

void keyHelpTexts() {
    Globals& G = g();
    const long width = static_cast<long>(G.wcol) - 20;  // room left of the key hint
    auto hint = [width](std::string_view h) {
        std::string t(h);
        if (static_cast<long>(xb::len(t)) < width) t = xb::padr(t, width);
        return t + "Abbruch = ESC ";
    };
    G.mtext.assign(20, std::string());
    G.mtext[0] = xb::space(static_cast<long>(G.wcol));
    G.mtext[1] = hint("");
    G.mtext[2] = hint("Suche mit 0");
    G.mtext[3] = hint("Leerer Schlüsselbegriff = Suche nach Schlüssel");
    G.mtext[4] = hint("Druckerauswahl mit  Leerfeld und Enter");
    G.mtext[5] = "Steuersequenzen als Dezimalwerte  -  Leerzeichen mit Cursor rechts  ";
    G.mtext[6] = hint("Suchbegriff eingeben");
    G.mtext[7] = hint("0 zeigt die jüngsten Aufträge");
}

std::string ausschlussListe() {
    return std::string("INSGEMEIN      ZULAGE         DIMTEXT        TEXTZEILE      ") +
           "TITELANFANG    PROJEKT        KUPFERBASIS    TITELENDE      " +
           "RESTZAHLUNG    SEITENUMBRUCH  GRUPPENARTIKEL NACHTEXT       " +
           "PROTEXT        INSTEXT        NACHLASS       MONTEURSTUNDEN " + "LOHN           E              ";
}

bool wfensterlese() {
    Globals& G = g();
    dbf::WorkArea& a = dbf::workspace().current();
    auto has = [&a](std::string_view f) { return a.hasField(f); };
    auto num = [&](std::string_view f, double& var) {
        if (has(f)) var = number(a, f);
    };
    auto font = [&](std::string_view f, std::string& var, std::string_view fallback) {
        if (!has(f)) return;
        std::string v = xb::alltrim(fieldText(a, f));
        var = v.empty() ? std::string(fallback) : v;
    };
    if (has("W_TITEL")) {
        G.w_titel = xb::alltrim(fieldText(a, "W_TITEL"));
        if (!G.w_titel.empty() && G.w_titel.back() == '-') G.w_titel += ' ';
    }
    if (has("TITELZEILE")) G.titelzeile = xb::alltrim(fieldText(a, "TITELZEILE"));
    for (auto [f, var] : {std::pair{"WROW", &G.wrow}, {"WCOL", &G.wcol}, {"WX", &G.wx}, {"WY", &G.wy},
                          {"WX1", &G.wx1}, {"WY1", &G.wy1}, {"HV", &G.hv}, {"VV", &G.vv}, {"DF", &G.df},
                          {"WROWPOPUP", &G.wrowpopup}, {"WCOLPOPUP", &G.wcolpopup}, {"WROWMSG", &G.wrowmsg},
                          {"WCOLMSG", &G.wcolmsg}, {"WINX", &G.winx}, {"WINY", &G.winy},
                          {"PWARTEZEIT", &G.pwz}, {"VWZ", &G.vwz}, {"MWARTEZEIT", &G.wz},
                          {"LEFT1", &G.left1}, {"LEFT2", &G.left2}, {"LEFT3", &G.left3}, {"LEFT4", &G.left4},
                          {"BUTTON1", &G.button1}, {"BUTTON2", &G.button2}, {"FA1", &G.fa1}})
        num(f, *var);
    G.kwz = has("WZ") ? number(a, "WZ") : G.wz;
    G.wz1 = (has("WZ") ? number(a, "WZ") : G.wz) + 3;
    font("TEXTFONT", G.textfont, "10.Arial");
    if (has("BSFONT")) G.bsfont = fieldText(a, "BSFONT");
    if (has("BSFARBE")) G.bsfarbe = xb::val(fieldText(a, "BSFARBE")).value;
    font("TEXTFONT1", G.textfont1, "10.Arial fett");
    font("FELDFONT", G.feldfont, "10.Tahoma");
    font("TABFONT", G.tabfont, "10.Tahoma");
    if (has("MEMOFONT")) {
        std::string m = fieldText(a, "MEMOFONT");
        if (xb::alltrim(m).empty() && has("TABFONT")) m = fieldText(a, "TABFONT");
        G.memofont = xb::alltrim(m);
    }
    int* colours[] = {&G.color1,  &G.color2,  &G.color3,  &G.color4,  &G.color5,  &G.color6,  &G.color7,
                      &G.color8,  &G.color9,  &G.color10, &G.color11, &G.color12, &G.color13, &G.color14,
                      &G.color15, &G.color16, &G.color17, &G.color18, &G.color19, &G.color20};
    const int last = has("COLOR13") ? 20 : 12;
    for (int n = 1; n <= last; ++n) {
        const std::string f = "COLOR" + std::to_string(n);
        if (has(f)) *colours[n - 1] = static_cast<int>(number(a, f));
    }
    if (has("MULTICAL")) G.multical = fieldText(a, "MULTICAL");
    G.fa = G.fa1;
    G.w_rahmtext3 = std::string(static_cast<std::size_t>(std::max(0.0, G.wcol - 2)), '_') + " ";
    return true;
}

bool farbausles() {
    Globals& G = g();
    dbf::WorkArea& a = dbf::workspace().current();
    auto next = [&a] {
        std::string v = a.eof() ? std::string() : fieldText(a, "FARBWERT");
        a.skip(1);
        return v;
    };
    G.farbe1 = next();
    G.farbe111 = xb::right(xb::alltrim(G.farbe1), 3);
    G.farbe4 = next();
    G.farbe3 = G.farbe4 + "*";
    G.farbe7 = next();
    G.farbe6 = next();
    G.farbe8 = next();
    G.farbe5 = next();
    G.farbe11 = " W/B,N/W,N,N,N/W";
    return true;
}

namespace start {

void uncSettings() {
    Globals& G = g();
    G.unc = true;
    const std::string uncliste = "unc.xbm";
    if (!os::isFile(uncliste)) return;
    restoreVariables(uncliste, uncName);
    if (!G.unc) {
        G.unc = true;
        G.uncs = G.uncl = std::string(40, ' ');
    }
    G.uncs = xb::padr(G.uncs, 40);
    G.uncl = xb::padr(G.uncl, 40);
    G.wnr = "H9999    ";
    ui::GetList list;
    list.text(1, 60, G.wnr);
    list.text(3, 5, "UNC-Laufwerk   ");
    list.get(2.8, 23, ui::anchor(G.uncs, "uncs"));
    list.text(4.5, 5, "UNC lokales LW ");
    list.get(4.3, 23, ui::anchor(G.uncl, "uncl"));
    if (!ReadGui(list, G.titelzeile)) beenden("UNC-Dialog abgebrochen");
    saveVariables(uncliste, "unc");
}

bool serverDrive(const std::string& plwdf1) {
    Globals& G = g();
    dbf::WorkArea& a = select(area::FIKONST1);
    if (!xb::alltrim(plwdf1).empty()) os::changeDrive(plwdf1[0]);
    G.titelzeile = "Falsches Serverlaufwerk     ";
    if (netopen("fikonst1", "S", 0, G.netdf, G.stpfad)) {
        std::string plw1 = plwdf1;
        const std::string plw = upperTrim(fieldText(a, "PLW"));
        if (upperTrim(plwdf1) != plw && plw != "+") {
            // The record is locked only to write the value entered, never while the
            // dialog is on screen.
            G.wnr = "H9999    ";
            plw1 = xb::padr(plw1, 1);
            ui::GetList list;
            list.text(1, 60, G.wnr);
            list.text(3, 5, "Serverlaufwerk   ");
            list.get(2.8, 23, ui::anchor(plw1, "plw1"), "!");
            if (!ReadGui(list, G.titelzeile)) beenden("Serverlaufwerk abgebrochen");
            if (!reclock()) {
                G.msg1 = "Wert konnte nicht in die Firmenkonstanten eingetragen werden     ";
                G.msg2 = "Programm wird beendet    ";
                nbox(G.wz, G.wnr, 2, {G.msg1, G.msg2});
                beenden("Serverlaufwerk nicht eingetragen");
            }
            a.fieldPut("PLW", xb::Value(xb::upper(plw1)));
            a.commit();
            G.plwdf = upperTrim(plw1);
        }
    }
    a.close();
    if (!G.plwdf.empty() && G.plwdf != "+") os::changeDrive(G.plwdf[0]);
    os::changeFolder(G.exepfad);
    select(area::FIKONST1);
    return netopen("fikonst1", "S", 0, G.netdf, G.stpfad);
}

void siblingProgram() {
    Globals& G = g();
    G.faktexe = false;
    for (auto exe : {"BRISKAL.EXE", "QUARTEL5.EXE", "QUARTEL.EXE"})
        if (os::isFile(G.exepfad + exe)) G.faktexe = true;
}

void windowSettings() {
    Globals& G = g();
    select(area::WFENSTER_START);
    G.mapp = 1;
    G.fensterpfad = os::isFile(G.localpfad + "wfenster.dbf") ? G.localpfad : G.stpfad;
    if (netopen("wfenster", "S", 1, G.netdf, G.fensterpfad, {"wfenster"})) {
        dbf::WorkArea& a = dbf::workspace().current();
        if (a.seek(xb::Value(G.mapp, 0))) {
            wfensterlese();
            if (a.hasField("BUTTON2")) G.sh1 = number(a, "BUTTON2");
        }
    }
    dbf::workspace().area(area::WFENSTER_START).close();
}

bool customerAndEinvoice() {
    Globals& G = g();
    dbf::WorkArea& p = select(area::PERSDAT);
    if (!p.used()) {
        const std::vector<std::string> ix = {"persdat", "perskurz", "persdat2", "persplz", "persort",
                                             "persadr3", "perstel", "persnam", "persvor"};
        if (!netopen("persdat", "S", 9, G.netdf, G.stpfad, ix)) return false;
    }
    if (p.orderCount() > 0) p.setOrder(1);
    G.nameex = p.hasField("NAME");
    dbf::WorkArea& f = select(area::FIKONST5);
    if (!netopen("fikonst5", "S", 0, G.netdf, G.stpfad)) return false;
    G.isxrechnung = f.hasField("RFIKO9") && xb::eq(fieldText(f, "RFIKO9"), "J");
    f.close();
    return true;
}

}  // namespace start

bool vorgaben() {
    Globals& G = g();
    // The values the creation of the variables gives.
    G.wnr = "H9999  ";
    G.wnr1 = "H9999  ";
    G.vwnr.assign(37, "VWNR");
    for (std::string* w : {&G.wnr0, &G.wnr2, &G.wnr3, &G.wnr4, &G.wnr5, &G.wnr6, &G.wnr7, &G.wnr8, &G.wnr10})
        *w = "WNR";
    G.wnr1 = "H9999  ";
    G.dalias.clear();
    G.pmsg = "Das Dokument wird für den Druck vorbereitet";
    G.cAnd = ",";
    G.varprsp = 0;
    G.netdf = 2;
    G.rechart = "X";
    G.capp = "N";
    G.multical = "N";
    G.stype = "C";
    G.sh1 = 18;
    G.oende = true;
    G.match = "J";
    G.test = "N";
    G.testf = "N";
    G.fieldtest = false;
    G.v803 = "J";
    G.fa = G.fa1 = 1;
    G.dz = ".";
    G.faktart = "K";
    G.progendung = ".doc";
    G.progansi = "N";
    G.cprogkenne = "X";
    G.uncs = G.uncl = std::string(40, ' ');
    G.mapp = 1;
    G.xfleer = true;
    G.nulldat = xb::Date();

    // The start drive, kept unchanged through the step.
    G.plwdf = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(os::currentDrive()))));
    const std::string plwdf1 = G.plwdf;
    G.xdoppel = false;
    G.isartierf = false;
    G.waehrungex = false;
    G.leersuch = true;
    G.druck5 = false;
    G.pmin = 0;
    G.leertext = " ";

    start::uncSettings();

    G.artstamm = false;
    G.pman = "N";
    G.vv = 0;
    G.vvar = "XX";
    G.peer = false;
    G.f6ok = G.f8ok = G.f7gr = false;
    G.altzeile = -1;
    keyHelpTexts();
    G.adruck = false;
    G.bridge2 = false;
    G.bs = false;
    G.locktime = 10;
    G.lockerr = false;
    G.umsatz = G.sumsatz = 0;
    G.skschalt = G.skgesamt = "J";

    select(area::XPFADE);
    if (!pfadopen()) {
        dbf::workspace().area(area::XPFADE).close();
        G.esca = true;
        return false;
    }
    pfadeinlese();
    dbf::workspace().area(area::XPFADE).close();

    bool complete = start::serverDrive(plwdf1);
    start::siblingProgram();
    datopen("S");
    G.eurosumme = "N";
    G.waehrungdf = "EUR";
    start::windowSettings();
    complete = start::customerAndEinvoice() && complete;

    // The second half: every step runs, so that the defaults of a table that could not
    // be read stay complete.
    complete = start::optionFlags() && complete;
    start::debtorAccounts();
    complete = start::printerSettings() && complete;
    const bool switches = start::testSwitches();
    complete = switches && complete;
    start::layoutConstants();
    start::labelTexts();
    complete = start::firmConstants() && complete;
    complete = start::firmSwitches() && complete;
    if (!complete) G.esca = true;
    return complete;
}

}  // namespace veq
