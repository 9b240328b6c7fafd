// The switch settings editor. The dialog edits copies of the switches; on OK each
// settings record is written under its record lock and the program-wide copies are
// recomputed, so that "Abbruch" keeps nothing. The match-code indexes are rebuilt when
// the match-code search was switched on and the switch is stored.
#include "frame/fikosch.h"

#include <map>
#include <optional>
#include <vector>

#include "common/dialogkit.h"
#include "common/firmsettings.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/filelock.h"
#include "frame/fikohelp.h"
#include "frame/install.h"
#include "frame/menubar.h"
#include "data/netfunkt.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "tables/startvalues.h"
#include "ui/read.h"
#include "xb/number.h"

namespace veq {

namespace {

// The settings table in which a row's field is stored. K2 and K7 are the firm's records, FIKONST2
// and FIKONST7; USR is the user table under C:\VEQ\, which is opened only when it is installed.
enum Table { K2, K7, USR };

// One switch row: prompt, name of its value, stored field, where it stands, what it
// accepts.
struct SwitchRow {
    const char* prompt;
    // Key into the maps of SwitchVars and name of the input field, so it must be unique among the
    // rows. It may differ from the stored field: "mitbild" is kept in V705.
    const char* name;
    const char* field;
    Table table;
    double row;
    int column;  // 1 to 4
    // Each character is one admissible entry, so "NAPD" accepts N, A, P or D and not the whole
    // word.
    const char* allowed = "JN";
    bool blankOk = false;
};

// The one list from which loading, dialog and saving all work, so a new row here is read, shown
// and written without further code. The order matters: within columns 1 and 2, and again within 3
// and 4, the input fields are created in the order of the rows. The "neuende" row also marks the
// place of the marking character field.
const std::vector<SwitchRow>& rows() {
    static const std::vector<SwitchRow> r = {
        {"Hilfen bei Bearbeitung J/N", "hilfen", "HILFEN", K2, 10, 1},
        {"Kupfernotiz J/N", "cu", "CU", K2, 11.5, 1},
        {"Dimensionstexte verarb. J/N", "dt", "DT", K2, 13, 1},
        {"Sort. Auftragsdatei N/A/P/D", "vor", "VOR", K2, 14.5, 1, "NAPD"},
        {"Vorgabe Rechnungskopie J/N", "fiko8", "FIKO8", K2, 16, 1},
        {"Briefkopf ausdrucken J/N/A", "fdruck", "FDRUCK", K2, 17.5, 1, "JNA123456789O"},
        {"mit Kopfbild J/N/P", "mitbild", "V705", K7, 19, 1, "JNOP"},
        {"Lohn bei F6-F8 J/N/A", "fiko2", "FIKO2", K2, 20.5, 1, "JNA", true},
        {"Artikel anhängen J/N", "fiko10", "FIKO10", K2, 22, 1},
        {"Vorgabe Suchoption (1-8)", "fiko11", "FIKO11", K2, 23.5, 1, "1234567"},
        {"Vorlagendatei Office J/N", "docvor", "V754", K7, 25, 1, "JN", true},
        {"Name in Auswahlfenster J/N", "mitname", "V806", K7, 26.5, 1},
        {"Mehrfachaufruf mitteilen J/N", "mxfach", "XFACH", USR, 28, 1},
        {"Vorgabe Skonto J/N", "sk", "SK", K2, 10, 2},
        {"Vorgabe neue Rechnungsnr J/N", "rn", "RN", K2, 11.5, 2},
        {"Vorgabe neue Bestellnum. J/N", "bn", "BN", K2, 13, 2},
        {"Vorgabe neue Gutschr.nr. J/N", "gn", "GN", K2, 14.5, 2},
        {"Adresse auf allen Seiten J/N", "fiko7", "FIKO7", K2, 16, 2},
        {"Ausdruck gerundet J/N", "rund", "RUND", K2, 17.5, 2, "JN012EZH"},
        {"Übergabe Minuten an Artikel J/N", "fiko1", "FIKO1", K2, 19, 2},
        {"Einlesen Minuten in Auftrag J/N/A", "fiko9", "FIKO9", K2, 20.5, 2, "JNA", true},
        {"Kopieroption Arikelstamm J/N", "artikelkop", "V804", K7, 22, 2},
        {"Beepton einschalten J/N", "v803", "V803", K7, 23.5, 2},
        {"Neue Auftragsnummer am Ende J/N", "neuende", "V708", K7, 26.5, 2},
        {"Ausdruck Angebot Schlüssel J/N", "oartat", "V807", K7, 10, 3},
        {"Ausdruck Rechnung Schlüssel J/N", "oartre", "V808", K7, 11.5, 3},
        {"Match-Codesuche J/N", "match", "MATCH", K2, 13, 3},
        {"Nach Einlesen reorganisieren", "v755", "V755", K7, 14.5, 3},
        {"Automatische Positionsnummern  J/N", "v809", "V809", K7, 16, 3},
        {"Sort. Datum Auftragsdatei nach U/D", "v850", "V850", K7, 17.5, 3, "UD"},
        {"Umbruch im Fließtext J/N", "v810", "V810", K7, 19, 3},
        {"Titeltext trennen J/N", "v812", "V812", K7, 20.5, 3},
        {"Aufmaßliste mit Datum J/N", "v830", "V830", K7, 22, 3},
        {"Auftraganzeige filtern  J/N", "v813", "V813", K7, 23.5, 3},
        {"Formulartitel ändern", "v831", "V831", K7, 25, 3},
        {"Liefereinheiten Arikel teilbar J/N", "v832", "V832", K7, 26.5, 3},
        {"Lagerbestand prüfen J/N", "v833", "V833", K7, 28, 3},
        {"Textzeile 2 trennen  J/N", "v811", "V811", K7, 10, 4},
        {"Debitorenkonto anwenden J/N", "v835", "V835", K7, 11.5, 4},
        {"Speichern ohne Sync J/N", "syncaus", "SYNCAUS", K7, 13, 4, "JN", true},
        {"Tabellen über 2 GB J/N", "grosstab", "GROSSTAB", K7, 14.5, 4, "JN", true},
    };
    return r;
}

// The working copies of one editor run. The input fields and their rules are bound to these
// members by reference, so the object must stay in place until the dialog has ended.
struct SwitchVars {
    std::map<std::string, std::string> value;   // by row name, one letter
    std::map<std::string, std::string> opened;  // as read
    std::map<std::string, bool> shown;          // rows left out keep their value
    std::string v722;                            // marking character, eight positions
    std::string fitext;
    // First number for the job search, raised to kFirstJobNumber on loading when the stored number
    // is lower.
    double aufstart = kFirstJobNumber;
    // Decided once on loading, from "neuende" being N. Changing that switch in the dialog shows or
    // hides the start number only when the editor is opened again.
    bool suchstart = false;
    // Which optional fields the opened tables have, and whether the user table is in play; older
    // tables may lack the fields.
    bool hasV850 = false, hasV814 = false, hasTest = false, user = false;
    // The match-code switch as it stood on loading, in upper case; save compares it with the
    // stored value to see whether the search was switched on.
    std::string matchalt;
};

bool userSwitchesInstalled() { return os::isFile("C:\\VEQ\\user.dbf") && os::isFile("C:\\VEQ\\setres.exe"); }

// Closes whatever the work area held before, then opens the table shared. The result also stays in
// the program-wide netstatus.
bool openShared(int areaNo, const char* name, const std::string& folder) {
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    a.close();
    g<Network>().netstatus = netopen(name, "S", 0, g<Network>().netdf, folder);
    return g<Network>().netstatus && a.used();
}

dbf::WorkArea& areaOf(Table t) {
    return dbf::workspace().area(t == K2 ? area::FIKONST2 : t == K7 ? area::FIKONST7 : area::USER);
}

// Opens the tables and fills the copies. On success the tables stay open, because save writes into
// them, and the caller closes them. When FIKONST7 or FIKONST2 cannot be opened, the tables opened
// before it are closed again.
bool loadSwitches(SwitchVars& v) {
    dbf::Workspace& ws = dbf::workspace();
    v.user = userSwitchesInstalled();
    if (v.user) {
        dbf::WorkArea& u = ws.select(area::USER);
        u.close();
        if (!netopen("user", "E", 0, g<Network>().netdf, "C:\\VEQ\\") || !u.used()) return false;
    }
    const bool hasName = ws.used(area::PERSDAT) && ws.area(area::PERSDAT).hasField("NAME");
    if (!openShared(area::FIKONST7, "fikonst7", g<Folders>().stpfad)) {
        zuneu(area::USER);
        return false;
    }
    if (!openShared(area::FIKONST2, "fikonst2", g<Folders>().stpfad)) {
        zuneu(area::FIKONST7, area::USER);
        return false;
    }
    dbf::WorkArea& k2 = ws.area(area::FIKONST2);
    dbf::WorkArea& k7 = ws.area(area::FIKONST7);
    v.hasV850 = k7.hasField("V850");
    v.hasV814 = k7.hasField("V814");
    v.hasTest = k2.hasField("TEST");
    // Only the first character of a field counts, and a missing field gives a blank, so each value
    // is exactly one character long.
    for (const SwitchRow& r : rows()) {
        dbf::WorkArea& a = areaOf(r.table);
        std::string s = " ";
        if (a.used() && a.hasField(r.field)) s = xb::padr(xb::left(fieldText(a, r.field), 1), 1);
        v.value[r.name] = s;
        v.shown[r.name] = true;
    }
    // Must follow the loop, which marks every row as shown and would overwrite these exceptions. A
    // row without its field or table is hidden and given a fixed value.
    v.shown["vor"] = k2.hasField("VOR");
    v.shown["mitname"] = hasName;
    if (!hasName) v.value["mitname"] = "N";
    v.shown["mxfach"] = v.user;
    if (!v.user) v.value["mxfach"] = "U";
    if (!v.hasV850) v.value["v850"] = "U";
    // Taken after the substitutes above, so that a substituted "U" counts as unchanged and passes
    // the rule of its field.
    v.opened = v.value;
    v.v722 = xb::padr(fieldText(k7, "V722"), 8);
    v.aufstart = xb::val(v.hasV814 ? fieldText(k7, "V814") : g<FirmSettings>().v814).value;
    // A start below the first job number would propose no job at all; the first job of
    // a new installation is the first job number itself.
    if (v.aufstart < kFirstJobNumber) v.aufstart = kFirstJobNumber;
    v.suchstart = v.value["neuende"] == "N";
    v.fitext = fieldText(k2, "FITEXT");
    v.matchalt = xb::upper(v.value["match"]);
    if (v.hasTest) g<RunState>().test = fieldText(k2, "TEST");
    g<FirmSettings>().fiko10df = fieldText(k2, "FIKO10");
    return true;
}

void closeSwitchTables() { zuneu(area::FIKONST2, area::FIKONST7, area::USER); }

// A rule over the switch set of a row; a value the user did not change stays, even
// when an older record left it blank.
ui::Rule rule(SwitchVars& v, const SwitchRow& r) {
    // Name and allowed set are copied into the rule, while the switches are held by reference, so
    // it tests the value at the time of the check. With "X" stored and "JN" allowed, leaving X
    // passes, Q is refused, and going back to X passes again.
    const std::string name = r.name;
    return [&v, name, allowed = std::string(r.allowed), blankOk = r.blankOk] {
        const std::string& s = v.value[name];
        if (s == v.opened[name]) return true;
        return oneOf(s, allowed, blankOk)();
    };
}

// Builds the page and runs it; true means OK. Nothing is stored here, the entries only change the
// copies in v.
bool dialog(SwitchVars& v) {
    g<Workstation>().w_rahmtext1 = "Eingabe von Schalterstellungen für";
    g<Workstation>().w_rahmtext2 = "den optionalen Aufruf von Bedienungselementen";
    g<DialogState>().wnr = xb::padr("H0460", 10);
    g<DialogState>().titelzeile = "Erfassung Firmenkonstanten Schalterstellungen";
    ui::GetList gl;
    fiko::frameStart(gl);
    // Indexed by the row's column, 1 to 4; entry 0 is a filler. A row in column 2 has its prompt
    // at 45 and its field at 80.
    const double promptCol[] = {0, 5, 45, 93, 140};
    const double fieldCol[] = {0, 34, 80, 128, 175};
    auto add = [&](const SwitchRow& r) {
        if (!v.shown[r.name]) return;
        gl.text(r.row, promptCol[r.column], r.prompt);
        gl.get(r.row + g<Workstation>().hz, fieldCol[r.column], ui::anchor(v.value[r.name], r.name), "!").withValid(rule(v, r));
    };
    // Columns 1 and 2 come first, so that the start number can follow "neuende" at the foot of
    // column 2 before columns 3 and 4 begin.
    for (const SwitchRow& r : rows()) {
        if (r.column > 2) continue;
        // The marking character stands at 25, between the rows at 23.5 and 26.5, and is therefore
        // added just before "neuende".
        if (std::string_view(r.name) == "neuende") {
            gl.text(25, 45, "Markierungszeichen");
            // The check never refuses the entry: markz may replace the text behind the field, so
            // the display is refreshed afterwards.
            gl.get(25 + g<Workstation>().hz, 80, ui::anchor(v.v722, "v722"), "!!!!!!!!").withValid([&v] {
                markz(v.v722);
                refreshRunning();
                return true;
            });
        }
        add(r);
    }
    if (v.suchstart) {
        gl.text(28, 45, "Start Suche bei");
        gl.get(28 + g<Workstation>().hz, 80, ui::anchor(v.aufstart, "aufstart"), "99999");
    }
    for (const SwitchRow& r : rows())
        if (r.column > 2) add(r);
    gl.text(30, 5, "Firmenkopftext");
    gl.get(31.5 + g<Workstation>().hz, 5, ui::anchor(v.fitext, "fitext"));
    frameButtons(gl);
    g<DialogState>().lStatus = ReadGuiPGDN(gl, g<DialogState>().titelzeile);
    return g<DialogState>().lStatus;
}

// Writes one switch, padded to the length of the field's present text: "J" goes into a field of
// three as "J" and two blanks. A table without the field is left as it is.
void putSwitch(dbf::WorkArea& a, const char* field, const std::string& value) {
    if (!a.hasField(field)) return;
    const long width = static_cast<long>(xb::len(fieldText(a, field)));
    a.fieldPut(field, xb::padr(value, width));
}

// When the lock is refused, nothing is written and the answer is false. Hidden rows are written
// too, with the value they had on loading.
bool writeFikonst2(const SwitchVars& v) {
    if (!fiko::lockRecordOf(area::FIKONST2)) return false;
    dbf::WorkArea& a = dbf::workspace().area(area::FIKONST2);
    for (const SwitchRow& r : rows())
        if (r.table == K2) putSwitch(a, r.field, v.value.at(r.name));
    a.fieldPut("FITEXT", v.fitext);
    a.unlock();
    return true;
}

// The FIKONST7 record under its lock.
bool writeFikonst7(const SwitchVars& v) {
    if (!fiko::lockRecordOf(area::FIKONST7)) return false;
    dbf::WorkArea& a = dbf::workspace().area(area::FIKONST7);
    for (const SwitchRow& r : rows()) {
        if (r.table != K7) continue;
        // Without the field the value is only the substitute "U" from loading, which is not to be
        // stored.
        if (std::string_view(r.name) == "v850" && !v.hasV850) continue;
        putSwitch(a, r.field, v.value.at(r.name));
    }
    // Set to J on each save; it has no row in the dialog.
    putSwitch(a, "V707", "J");
    // Eight positions can be typed but only the first character that is not blank is kept: "  #+"
    // stores "#". An empty entry stores a blank.
    const std::string mark = xb::left(xb::alltrim(v.v722), 1);
    putSwitch(a, "V722", mark.empty() ? " " : mark);
    // Stored as text without leading blanks: 950 is formatted to five places and trimmed to "950".
    if (v.hasV814) a.fieldPut("V814", xb::alltrim(xb::str(v.aufstart, 5, 0)));
    a.unlock();
    return true;
}

// Shows one box for all refused records, and none when everything was stored. The heading counts
// as a line, so two refusals make a box of three.
void reportUnsavedSwitches(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    std::vector<std::string> part = {"Folgende Werte wurden nicht gespeichert:"};
    for (std::size_t i = 0; i < lines.size() && i < 6; ++i) part.push_back(lines[i]);
    nbox(g<Messages>().wz + 5, "H0460", static_cast<double>(part.size()), part);
}

// The debtor accounts switched on in a firm without a chart of them: made empty on
// request, and the menu offers them at once.
void offerDebtorAccounts(const SwitchVars& v) {
    if (xb::alltrim(v.value.at("v835")) != "J") return;
    const TableDef& def = *findTable("DEBKR");
    // An existing table is never made anew, so its accounts stay.
    if (os::isFile(netpath(std::string(def.name), folderOf(def.folder)) + ".DBF")) return;
    // The window number is program-wide; it is changed for the question only and put back whatever
    // the answer.
    DialogState& ds = g<DialogState>();
    const std::string saved = ds.wnr;
    ds.wnr = "H0460";
    std::string answer = "J";
    const bool make = askAgain(answer, "Debitorenkonten anlegen J/N", 3, 35, "Debitorenkonten") && answer == "J";
    ds.wnr = saved;
    if (!make) return;
    makeTable(def);
    rebuildMenuBar();
}

// The order matters: each record is written first and the program-wide copies are then read back
// from it, so the running program follows what is stored and not what was typed. A refused lock
// does not stop the other records from being written.
void save(SwitchVars& v) {
    std::vector<std::string> refused;
    if (!writeFikonst2(v)) refused.push_back("Schalter der Firmenkonstanten (FIKONST2)");
    readFirmSwitches(dbf::workspace().area(area::FIKONST2));
    // The match-code indexes were not kept while the search was off: rebuilt now, and
    // the switch goes back to off when the rebuild cannot take the table.
    if (xb::upper(xb::alltrim(g<Network>().match)) == "J" && v.matchalt == "N" && !matchneu()) {
        // A second lock is needed, since writeFikonst2 has already released its own.
        if (fiko::lockRecordOf(area::FIKONST2)) {
            dbf::WorkArea& a = dbf::workspace().area(area::FIKONST2);
            putSwitch(a, "MATCH", "N");
            a.unlock();
        }
        // Read from the record instead of being set to N, so that it still agrees with the table
        // when this second lock was refused.
        g<Network>().match = fieldText(dbf::workspace().area(area::FIKONST2), "MATCH");
    }
    // The debtor accounts are offered only once their switch is stored.
    if (!writeFikonst7(v)) refused.push_back("Optionen (FIKONST7)");
    else offerDebtorAccounts(v);
    // What the records hold is in force, as after the next start; a switch that could
    // not be stored is not.
    readOptionFlags(dbf::workspace().area(area::FIKONST7));
    // Without the user table "mxfach" is only a substitute value and there is no record to write.
    if (v.user) {
        if (fiko::lockRecordOf(area::USER)) {
            dbf::WorkArea& u = dbf::workspace().area(area::USER);
            putSwitch(u, "XFACH", v.value.at("mxfach"));
            u.unlock();
        } else {
            refused.push_back("Mehrfachaufruf (USER)");
        }
    }
    reportUnsavedSwitches(refused);
}

}  // namespace

// Always answers true: a lone asterisk is reported and replaced, not refused. The replacement is
// padded to the old length, so the field keeps its eight positions.
bool markz(std::string& v722) {
    // The entry comes filled to its eight positions: the asterisk is what is left
    // once the blanks are gone.
    if (xb::alltrim(v722) == "*") {
        g<Messages>().msg1 = "Zeichen * ist nicht zuläsig - Löschkennzeichen";
        nbox(g<Messages>().wz, "H9077", 1, {g<Messages>().msg1});
        v722 = xb::padr("\x11", xb::len(v722));
    }
    return true;
}

// Answers false only when the article table cannot be taken exclusively. Its work area is closed
// before and after the rebuild, so a caller that needs the table must open it again.
bool matchneu() {
    const TableDef& def = *findTable("ARTIKELB");
    const std::string folder = folderOf(def.folder);
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;
    melde("Etwas Geduld   -   Die Matchcode-Indexe werden neu aufgebaut ");
    dbf::WorkArea& a = ws.select(area::ARTIKELB);
    a.close();
    const bool open = netopen("artikelb", "E", 0, g<Network>().netdf, folder) && a.used();
    if (open) {
        for (const IndexDef& ix : def.indexes) {
            // Rebuilds the indexes used only for the match-code search and the one named ARTIKELB;
            // the others are skipped.
            if (!ix.matchOnly && xb::upper(ix.file) != "ARTIKELB") continue;
            a.createIndex(os::native(netpath(xb::lower(indexFileName(ix, "")), folder)) + ".ntx",
                          indexKey(ix, KeyOptions{}));
        }
    }
    a.close();
    if (!open)
        nbox(g<Messages>().wz + 5, "H0460", 2,
             {"Die Matchcode-Indexe konnten nicht neu aufgebaut werden: Artikeldatei in Benutzung",
              "Die Match-Codesuche bleibt ausgeschaltet"});
    return open;
}

// Runs load, dialog and save in turn. The tables stay open while the dialog is on screen, but the
// firm's records are locked only during the save. After the dialog both ways out close the tables;
// cancelling also sets esca.
void fikosch() {
    SwitchVars v;
    if (!loadSwitches(v)) return;
    dbf::workspace().select(area::FIKONST2);
    if (!dialog(v)) {
        g<DialogState>().esca = true;
        closeSwitchTables();
        return;
    }
    save(v);
    closeSwitchTables();
}

}  // namespace veq
