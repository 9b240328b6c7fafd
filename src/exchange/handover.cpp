/*
 * Runs the outside article-data program on a DATANORM file, with the one record of TELVIRA as the
 * only channel between the two. The table has to be opened and emptied before handOver, which
 * fills in the options, closes the system's tables, starts the program and then reopens everything
 * to read the answer. The table is reached through its fixed work area, so the functions here
 * share its state without passing it around.
 */
#include "exchange/handover.h"

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "exchange/datanormrun.h"
#include "os/filetools.h"
#include "os/launcher.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string exchangeFile() { return g<Folders>().alpfad + "TELVIRA.DBF"; }

std::string programFile() {
    // A folder with a drive is used as it stands, "C:\VEQ\" giving "C:\VEQ\TELVIRA.EXE"; otherwise
    // the network drive goes in front, "\VEQ\" with drive "F" giving "F:\VEQ\TELVIRA.EXE". The
    // folder must end in a separator.
    const std::string& exe = g<Session>().exepfad;
    if (exe.size() > 1 && exe[1] == ':') return exe + "TELVIRA.EXE";
    return g<Network>().plwdf + ":" + exe + "TELVIRA.EXE";
}

bool openExchange() {
    dbf::Workspace& ws = dbf::workspace();
    // Selecting the area first makes the table open there, and closing it lets the same call serve
    // as a reopen.
    ws.select(area::TELVIRA).close();
    return netopen("TELVIRA", "E", 0, g<Network>().netdf, g<Folders>().alpfad, {}, "H");
}

bool emptied() {
    if (!os::isFile(exchangeFile())) return true;
    if (!openExchange()) return false;
    dbf::WorkArea& t = dbf::workspace().area(area::TELVIRA);
    // Clears the options and counts of an earlier pass, so an old success flag can't be taken for
    // the new one.
    t.zap();
    return addrec();
}

// Exchange tables may differ in their fields: an option the table has no field for is dropped
// silently.
void put(dbf::WorkArea& t, std::string_view field, const xb::Value& v) {
    if (t.hasField(field)) t.fieldPut(field, v);
}

// A count without a field reads as 0.
long number(dbf::WorkArea& t, std::string_view field) {
    return t.hasField(field) ? static_cast<long>(fieldNumber(t, field)) : 0;
}

void failureWindow() {
    DialogState& d = g<DialogState>();
    d.wnr = "H4009";
    ui::GetList gl;
    gl.text(1, 60, "H4009");
    gl.text(3, 5, "Fehler beim Einlesen des Datenträgers");
    gl.text(4.5, 5, "Einlesen muss wiederholt werden");
    gl.button(7, 5, "OK", ui::ends(ui::Confirmed), 12, 1);
    ReadGuiOK(gl, "Einlesen Datanorm");
    // Set after the window closes, so the pass counts as cancelled even though the user confirmed
    // with OK.
    d.esca = true;
}

}  // namespace

bool openExchangeTable() { return emptied(); }

bool reopenExchangeTable() { return emptied(); }

void closeExchangeTable() { dbf::workspace().area(area::TELVIRA).close(); }

bool handOverInstalled() { return os::isFile(exchangeFile()) && os::isFile(programFile()); }

bool handOver(DatanormRun& run) {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& lief = ws.area(area::LIEFDAT);
    // Read now because closeAll below also closes the supplier table; without the table or the
    // field no batch file is started.
    const std::string itekdf = lief.used() && lief.hasField("ITEK") ? xb::alltrim(fieldText(lief, "ITEK")) : "N";
    dbf::WorkArea& t = ws.area(area::TELVIRA);
    // Without an open table and its record there is nowhere to put the options; this refusal shows
    // no failure window.
    if (!t.used() || t.eof()) return false;
    put(t, "DLW", xb::Value(g<FirmSettings>().dlwdf));
    put(t, "DDATEI", xb::Value(run.datei3));
    put(t, "DERW", xb::Value(run.kind.erw));
    put(t, "DINTERVALL", xb::Value(run.lintervall, 0));
    put(t, "DANSI", xb::Value(run.cansi));
    put(t, "DKGSATZ", xb::Value(run.kgsatzdf, 3));
    put(t, "DNEUWG", xb::Value(run.neuwg));
    put(t, "DDT", xb::Value(run.dt));
    put(t, "DLKZ", xb::Value(run.lkz));
    put(t, "DSPREIS", xb::Value(run.spreisfrage));
    run.antwort = "N";
    // The outside program opens the tables itself: the system holds none while it runs.
    ws.commitAll();
    ws.closeAll();
    if (itekdf == "J") os::launcher().start(g<Network>().plwdf + ":\\veq\\itek.bat", {}, true);
    os::changeFolder(g<Session>().exepfad);
    os::launcher().start(programFile(), {}, true);
    datopen("S");
    // Taken after datopen, since openExchange moves the selection to TELVIRA; the success path
    // puts it back.
    const int selected = ws.selected();
    if (!openExchange()) return false;
    dbf::WorkArea& back = ws.area(area::TELVIRA);
    back.goTop();
    // Success needs a record whose ENDEOK exists, is logical and is true. Anything else, such as a
    // flag still blank because the program broke off, leads to the failure window and leaves the
    // counts untouched.
    if (back.eof() || !back.hasField("ENDEOK") || !back.fieldGet("ENDEOK").isLogical() ||
        !back.fieldGet("ENDEOK").logical()) {
        failureWindow();
        return false;
    }
    DatanormCounters& c = run.counts;
    c.artneu = number(back, "DARTNEU");
    c.artersatz = number(back, "DARTERSATZ");
    c.prersatz = number(back, "DPRERSATZ");
    c.sprersatz = number(back, "DSPRERSATZ");
    c.artkor = number(back, "DARTKOR");
    c.artdel = number(back, "DARTDEL");
    // Keeps "not reported" apart from a reported 0.
    run.bartdelShown = back.hasField("DBARTDEL");
    if (run.bartdelShown) run.bartdel = number(back, "DBARTDEL");
    c.wgneu = number(back, "DWGNEU");
    c.wgersatz = number(back, "DWGERSATZ");
    c.dimneu = number(back, "DDIMNEU");
    c.dimakt = number(back, "DDIMAKT");
    c.langneu = number(back, "DLANGNEU");
    c.langakt = number(back, "DLANGAKT");
    c.artbneu = number(back, "DARTBNEU");
    // DBF field names hold at most 10 characters, hence the missing "Z".
    c.artbersatz = number(back, "DARTBERSAT");
    c.rgneu = number(back, "DRGNEU");
    c.rgersatz = number(back, "DRGERSATZ");
    ws.select(selected);
    run.antwort = "N";
    return true;
}

}  // namespace veq
