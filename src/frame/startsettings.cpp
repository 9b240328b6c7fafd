// The second half of the defaults step: the firm's option flags, printers, switches,
// label texts, constants, the match index and the base tables.
#include <filesystem>

#include "common/firmsettings.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "common/savedvars.h"
#include "frame/fikosch.h"
#include "frame/vorgaben.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/labeltexts.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::start {

namespace {

// Builds the missing index files of a catalogue table under an exclusive open, so that
// two workstations never build one file at once. The table is then open shared with
// its orders. False when the table could not be had exclusively or shared.
bool buildIndexesExclusive(int areaNo, std::string_view table, const std::string& folder, bool match,
                           bool force) {
    // A table the catalogue does not know ends here, before any work area is selected or closed.
    const TableDef* def = findTable(table);
    if (!def) return false;
    const std::vector<std::string> files = openIndexFiles(*def, table, match);
    // With `force` the files are built even if all of them exist; otherwise one missing file is
    // enough.
    bool missing = force;
    for (const auto& f : files)
        if (!os::isFile(netpath(f, folder) + ".ntx")) missing = true;
    dbf::WorkArea& a = selectArea(areaNo);
    if (missing) {
        // The area may hold the table open already, and this workstation's own shared open would
        // stand in the way of the exclusive one.
        a.close();
        if (netopen(table, "E", 0, 0, folder)) {
            // Every order that the shared open below will use is built, not just the missing one:
            // with one of three files gone, all three are created. The two skips have to agree
            // with what openIndexFiles lists for the same `match`, or the shared open would ask
            // for a file that was not built here.
            for (const auto& ix : def->indexes) {
                if (ix.matchOnly && !match) continue;
                if (!ix.opened) continue;
                a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".ntx"),
                              indexKey(ix, KeyOptions{}), false, ix.descending);
            }
            a.close();
        }
        // Another workstation holds the table: it builds, or has built, the files.
    }
    // A table that was open before and lacked no file stays open as it is, with the orders it
    // already has.
    if (a.used()) return true;
    // Reached after a build, after a failed exclusive open, or when the table was not open yet.
    // This open alone then decides the result, so a table held elsewhere for a moment is no
    // failure as long as it can be shared now.
    return netopen(table, "S", static_cast<int>(files.size()), g<Network>().netdf, folder, files);
}

}  // namespace

// Answers true or does not return: a table that exists but cannot be opened ends the program
// through ProgramEnd. A missing fikonst7.dbf is no error, and the flags then keep the values they
// had.
bool optionFlags() {
    dbf::WorkArea& a = selectArea(area::FIKONST7);
    if (!os::isFile(g<Folders>().stpfad + "fikonst7.dbf")) return true;
    // Read shared: an exclusive open here would end a second workstation starting at once.
    if (!netopen("fikonst7", "R", 0, g<Network>().netdf, g<Folders>().stpfad)) {
        settleSecondPriceUnit();
        g<DialogState>().titelzeile = " Programmabbruch    ";
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Datei fikonst7 von anderem Nutzer gesperrt - Programm wird beendet"});
        // Pending changes are written and all tables closed before the throw, since the steps that
        // follow in the start are not reached any more.
        dbf::workspace().commitAll();
        dbf::workspace().closeAll();
        throw ProgramEnd("fikonst7 gesperrt");
    }
    readOptionFlags(a);
    a.close();
    return true;
}

// Leaves the table open with its four orders for later use. An area already in use is not opened
// again, and a missing debit.dbf is passed over.
void debtorAccounts() {
    dbf::WorkArea& a = selectArea(area::DEBIT);
    if (!a.used() && os::isFile(g<Folders>().faktpfad + "debit.dbf"))
        netopen("debit", "S", 4, g<Network>().netdf, g<Folders>().faktpfad, {"debitd", "debitz", "debita", "debitk"});
}

bool printerSettings() {
    dbf::WorkArea& a = selectArea(area::FIKONST8);
    if (!netopen("fikonst8", "S", 0, g<Network>().netdf, g<Folders>().stpfad)) return false;
    // A table without the field TEST counts as "N", so fieldtest is on only for a stored "J".
    g<PrintOptions>().testf = fieldTextOr(a, "TEST", "N");
    g<PrintOptions>().fieldtest = xb::rtrim(g<PrintOptions>().testf) == "J";
    // The paired variables start out equal, both holding the value from the table.
    g<PrintOptions>().schacht = g<PrintOptions>().schachtdf = fieldText(a, "SCHACHT");
    g<PrintOptions>().drucker1 = g<PrintOptions>().rdrucker1 = fieldText(a, "DRUCKER1");
    g<PrintOptions>().drucker2 = g<PrintOptions>().rdrucker2 = fieldText(a, "DRUCKER2");
    g<PrintOptions>().drucker3 = g<PrintOptions>().rdrucker3 = fieldText(a, "DRUCKER3");
    g<PrintOptions>().kopiezahl = fieldNumber(a, "KOPIEZAHL");
    g<PrintOptions>().vorschau1 = fieldText(a, "VORSCHAU1");
    g<PrintOptions>().vorschau2 = fieldText(a, "VORSCHAU2");
    g<PrintOptions>().vorschau3 = fieldText(a, "VORSCHAU3");
    g<PrintOptions>().dauswahl = fieldText(a, "DAUSWAHL");
    g<PrintOptions>().dauswahl2 = fieldText(a, "DAUSWAHL2");
    g<PrintOptions>().dauswahl3 = fieldText(a, "DAUSWAHL3");
    // Taken before the correction below: a stored 0 gives druck 0, while kopiezahl becomes 1.
    g<PrintOptions>().druck = g<PrintOptions>().kopiezahl;
    g<PrintOptions>().meldungdf = fieldNumber(a, "MELDUNG");
    a.close();
    if (g<PrintOptions>().kopiezahl == 0) g<PrintOptions>().kopiezahl = 1;
    // Only blank preview switches turn into "J"; a stored "N" stays.
    for (std::string* v : {&g<PrintOptions>().vorschau1, &g<PrintOptions>().vorschau2, &g<PrintOptions>().vorschau3})
        if (xb::alltrim(*v).empty()) *v = "J";
    return true;
}

// Opens fikonst2 and leaves it open on success, because firmSwitches reads the area and closes it
// without opening it itself. This step therefore has to run before that one.
bool testSwitches() {
    selectArea(area::FIKONST2);
    // Cleared before the open, so the flags are off even when the table cannot be had.
    g<FrameState>().istest = g<FrameState>().istest1 = g<FrameState>().istest2 = g<FrameState>().istest3 = g<FrameState>().istest4 = false;
    if (!netopen("fikonst2", "S", 0, g<Network>().netdf, g<Folders>().stpfad)) {
        zuneu(16, 31);
        return false;
    }
    return true;  // read with the firm's switches, firmSwitches()
}

void layoutConstants() {
    g<StartUp>().sp = 45;
    // The width is cut to a whole number before 3 is taken off: a wcol of 80.5 gives 77 blanks.
    // The workstation's wcol must be set by then.
    g<StartUp>().meldezeile = xb::space(static_cast<long>(g<Workstation>().wcol) - 3);
}

void labelTexts() {
    // The built-in texts go in first and the file's texts over them, so a label the file does not
    // name falls back to its default and not to a value from an earlier run. A label text added to
    // the struct needs its entry in this list to be reset as well.
    const LabelTexts defaults;
    for (auto p : {&LabelTexts::masktext1, &LabelTexts::masktext2, &LabelTexts::masktex11, &LabelTexts::masktex12,
                   &LabelTexts::masktex21, &LabelTexts::masktex22, &LabelTexts::masktex23, &LabelTexts::masktex24,
                   &LabelTexts::masktex25, &LabelTexts::masktex26, &LabelTexts::masktex27, &LabelTexts::masktex31,
                   &LabelTexts::masktex32, &LabelTexts::masktex33, &LabelTexts::masktex34, &LabelTexts::masktex35,
                   &LabelTexts::masktex36, &LabelTexts::masktex37, &LabelTexts::masktex38, &LabelTexts::masktex39,
                   &LabelTexts::masktex31a, &LabelTexts::masktex32a, &LabelTexts::masktex33a, &LabelTexts::masktex34a,
                   &LabelTexts::masktex35a, &LabelTexts::masktex36a, &LabelTexts::masktex37a, &LabelTexts::masktex38a,
                   &LabelTexts::masktex39a, &LabelTexts::masktex40})
        g<LabelTexts>().*p = defaults.*p;
    g<LabelTexts>().maskpfad = g<Folders>().stpfad + "MASKTEXT.XBM";
    g<LabelTexts>().listpfad = g<Folders>().veqpfad + "LISTE.XBM";
    // Without the file the defaults set above simply stay.
    if (os::isFile(g<LabelTexts>().maskpfad)) restoreVariables(g<LabelTexts>().maskpfad, masktextName);
    // The shared list file restores its own setting and nothing else.
    if (!(os::isFile(g<LabelTexts>().listpfad) && restoreVariables(g<LabelTexts>().listpfad, listeName).read)) g<LabelTexts>().sliste = " -,.$%&()#";
    g<DocumentContext>().ausschluss = ausschlussListe();
}

bool firmConstants() {
    dbf::WorkArea& a = selectArea(area::FIKONST1);
    // An area that is already open is used as it stands, but it is closed at the end all the same.
    if (!a.used() && !netopen("fikonst1", "S", 0, g<Network>().netdf, g<Folders>().stpfad)) return false;
    readFirmConstants(a);
    g<DocumentContext>().num = false;
    g<DocumentContext>().numdf = 0;
    a.close();
    return true;
}

bool firmSwitches() {
    // Collects the outcome of the steps: one that fails sets it to false, yet the later ones still
    // run, so the remaining settings are filled in even when the answer is false.
    bool complete = true;
    // Set before the switches are read, so "N" holds where the table is not open.
    g<DocumentContext>().vor = "N";
    dbf::WorkArea& a = selectArea(area::FIKONST2);
    // The table comes open from testSwitches; if it is not, no second attempt is made here and the
    // result is incomplete.
    if (a.used()) {
        readFirmSwitches(a);
        a.close();
    } else {
        complete = false;
    }

    // Match-code index files: built when both match files are missing.
    if (xb::rtrim(g<Network>().match) == "J" && !os::isFile(g<Folders>().pfad + "artmatch.ntx") && !os::isFile(g<Folders>().pfad + "shkmatch.ntx"))
        complete = buildIndexesExclusive(area::ARTIKELB, "ARTIKELB", g<Folders>().pfad, true, true) && complete;

    // Currency.
    double rust = 0;
    selectArea(area::VALUTA_START);
    // A missing VALUTA.DBF is accepted and leaves rustdf untouched; a file that is there but
    // cannot be opened makes the result incomplete.
    if (os::isFile(g<Folders>().stpfad + "VALUTA.DBF")) {
        if (netopen("VALUTA", "S", 0, g<Network>().netdf, g<Folders>().stpfad)) {
            dbf::WorkArea& v = dbf::workspace().current();
            // A table without the field RUST gives 0.
            rust = v.hasField("RUST") ? fieldNumber(v, "RUST") : rust;
            g<DocumentContext>().rustdf = rust;
            v.close();
        } else {
            complete = false;
        }
    }
    // The currency is fixed here and does not depend on what VALUTA holds or whether it was
    // opened.
    g<FirmSettings>().valuta = g<FirmSettings>().valuta1 = "EUR";
    g<FirmSettings>().valutadf = g<FirmSettings>().valuta;

    // Article search settings.
    selectArea(area::ARTFIKO1);
    if (os::isFile(g<Folders>().stpfad + "ARTFIKO1.DBF")) {
        if (netopen("ARTFIKO1", "S", 0, g<Network>().netdf, g<Folders>().stpfad)) {
            dbf::WorkArea& s = dbf::workspace().current();
            // Only the first character that is not a blank counts: " AB" gives "A".
            g<FirmSettings>().suchfolg = xb::left(xb::alltrim(fieldText(s, "SUCHWAHL")), 1);
            g<FirmSettings>().kdnum = s.fieldGet("KDNUM");
            s.close();
        } else {
            complete = false;
        }
    }

    // Colour table: only opened, as a test that it is there.
    selectArea(area::FARBEN);
    // Unlike the two tables before, this one is not looked for first, so a missing file also makes
    // the result incomplete.
    if (netopen("FARBEN", "S", 0, g<Network>().netdf, g<Folders>().pfad)) dbf::workspace().area(area::FARBEN).close();
    else complete = false;
    g<StartUp>().bsp = 45;

    // Printer table, its index built under an exclusive open when it is missing.
    g<Folders>().druckpfad = os::isFile(g<Folders>().localpfad + "drucktab.dbf") ? g<Folders>().localpfad : g<Folders>().stpfad;
    // The table stays open after this step, placed by the search for the current printer. The
    // search needs the order that the helper has opened with the table, so it runs only when the
    // helper succeeded.
    if (buildIndexesExclusive(area::DRUCKTAB, "DRUCKTAB", g<Folders>().druckpfad, true, false)) {
        dbf::WorkArea& d = dbf::workspace().area(area::DRUCKTAB);
        d.seek(xb::Value(g<PrintOptions>().drucker));
    } else {
        complete = false;
    }
    g<DocumentContext>().num = false;
    g<DocumentContext>().numdf = 0;
    return complete;
}

}  // namespace veq::start
