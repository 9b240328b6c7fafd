#include "common/firmsettings.h"

#include <map>
#include <stdexcept>

#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/filelock.h"
#include "dbf/limits.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The record each reader took last, by table: what readFirmSettings() compares the stored
// record with.
std::map<std::string, std::string, std::less<>>& recordsRead() {
    static std::map<std::string, std::string, std::less<>> read;
    return read;
}

void noteRead(std::string_view table, const dbf::WorkArea& a) {
    recordsRead()[std::string(table)] = a.eof() ? std::string() : std::string(a.record());
}

// A one-letter flag compared as exact comparison does: the letter, then blanks only.
bool is(const dbf::WorkArea& a, std::string_view f, std::string_view letter) {
    return a.hasField(f) && xb::rtrim(fieldText(a, f)) == letter;
}

// Whether a table of the catalogue has a field: asked of the open area, or of the file.
bool tableHasField(const char* name, std::string_view field) {
    const TableDef* def = findTable(name);
    if (!def) return false;
    dbf::Workspace& ws = dbf::workspace();
    if (def->area && ws.used(def->area)) return ws.area(def->area).hasField(field);
    const std::string folder = folderOf(def->folder);
    if (!os::isFile(netpath(xb::lower(name), folder) + ".dbf")) return false;
    const KeepSelected keep;
    OpenedTables opened;
    dbf::WorkArea& a = opened.add(area::FREE);
    return netopen(xb::lower(name), "S", 0, 0, folder) && a.used() && a.hasField(field);
}

// Hands the firm's switches of the table engine to it: syncs (SYNCAUS) and tables past
// the 2 GB other dBASE programs read (GROSSTAB).
void applyEngineSwitches() {
    dbf::setSyncedChanges(!g<FirmSettings>().syncaus);
    dbf::limits::setTablesBeyondOtherReaders(g<FirmSettings>().grosstab);
}

void applyFirmConstants(const FirmConstants& c) {
    FirmSettings& firm = g<FirmSettings>();
    firm.kgfiko = c.kg;
    firm.zufiko = c.zu;
    g<DocumentContext>().pminfiko = firm.minfaktor = firm.pmin = c.pmin;
    firm.ustzdf = firm.mustz = c.ustz;
    firm.insdf = c.ins;
    firm.dlwdf = c.dlw;
    g<Network>().plwdf = c.plw;
    firm.xlwdf = c.xlw;
    g<Session>().cupreis = c.cupreis;
    g<Network>().artlaenge = c.artlaenge;
    g<DocumentContext>().lwdf = c.plw;
    firm.rand = c.rand;
    firm.zpzdf = c.zpz;
    firm.lpzdf = c.lpz;
    g<PrintOptions>().drucker = c.drucker;
    g<RunState>().lesepause = c.lesepause;
    firm.r3 = c.r3;
    firm.lkfiko = c.r2;
    firm.var_03 = c.var03;
    firm.sperrfs = c.sperrfs;
    firm.schnitt = "N";
    g<PrintOptions>().ausgabe = c.schnitt;
}

// The tables readFirmSettings() reads, each with its reader.
struct SettingsTable {
    const char* name;
    void (*read)(const dbf::WorkArea&);
};
constexpr SettingsTable kSettingsTables[] = {
    {"FIKONST1", readFirmConstants},
    {"FIKONST2", readFirmSwitches},
    {"FIKONST7", readOptionFlags},
};

}  // namespace

FirmConstants firmConstantsOf(const dbf::WorkArea& a) {
    FirmConstants c;
    c.kg = fieldNumber(a, "KG");
    c.zu = fieldNumber(a, "ZU");
    c.pmin = fieldNumber(a, "PMIN");
    c.ustz = fieldNumber(a, "USTZ");
    c.ins = fieldNumber(a, "INS");
    c.dlw = xb::upper(fieldText(a, "DLW"));
    c.plw = xb::upper(fieldText(a, "PLW"));
    const std::string xlw = xb::upper(xb::alltrim(fieldText(a, "VAR02")));
    c.xlw = xlw.empty() ? c.plw : xlw;
    const double cupreis = fieldNumber(a, "CUPREIS");
    c.cupreis = cupreis < 100 ? 0 : cupreis;
    const double width = xb::val(fieldTextOr(a, "VAR04", "40")).value;
    c.artlaenge = width > 40 ? static_cast<int>(width) : 40;
    c.rand = fieldNumber(a, "LRAND");
    c.zpz = fieldText(a, "ZPZ");
    c.lpz = fieldTextOr(a, "LPZ", "6");
    c.drucker = fieldText(a, "DRUCKER");
    c.lesepause = fieldNumber(a, "R5") / 100;
    c.r3 = fieldNumber(a, "R3");
    c.r2 = fieldNumber(a, "R2");
    c.var03 = fieldTextOr(a, "VAR03", "N");
    c.sperrfs = xb::alltrim(fieldTextOr(a, "SPERRFS", ""));
    c.schnitt = xb::padr(fieldText(a, "SCHNITT"), 8);
    for (auto [field, value] : {std::pair{"FZ", &c.fz}, {"SK1", &c.sk1}, {"SZ1", &c.sz1}, {"SK2", &c.sk2},
                                {"SZ2", &c.sz2}, {"SKMIND", &c.skmind}})
        *value = a.hasField(field) ? fieldNumber(a, field) : 0;
    return c;
}

std::optional<FirmConstants> storedFirmConstants() {
    const KeepSelected keep;
    dbf::WorkArea& open = dbf::workspace().area(area::FIKONST1);
    // The counter record of a print may be held: the record is read as it stands.
    if (open.used()) return firmConstantsOf(open);
    OpenedTables opened;
    dbf::WorkArea& a = opened.add(area::FIKONST1);
    g<Network>().netstatus = netopen("FIKONST1", "S", 0, g<Network>().netdf, g<Folders>().stpfad);
    if (!g<Network>().netstatus || !a.used()) return std::nullopt;
    a.goTop();
    return firmConstantsOf(a);
}

void readFirmConstants(const dbf::WorkArea& a) {
    applyFirmConstants(firmConstantsOf(a));
    noteRead("FIKONST1", a);
}

bool secondPriceUnitInForce(const std::string& v832) {
    return xb::upper(xb::alltrim(v832)) == "J" && tableHasField("ARTIKEL", "PE2");
}

void settleSecondPriceUnit() { g<Network>().ispe2 = secondPriceUnitInForce(g<FirmSettings>().v832); }

void readFirmSwitches(const dbf::WorkArea& a) {
    FrameState& frame = g<FrameState>();
    FirmSettings& firm = g<FirmSettings>();
    Session& session = g<Session>();
    frame.istest = frame.istest1 = frame.istest2 = frame.istest3 = frame.istest4 = false;
    if (a.hasField("TEST")) {
        const std::string t = xb::upperTrim(fieldText(a, "TEST"));
        if (t == "X") frame.istest = frame.istest1 = frame.istest2 = frame.istest3 = frame.istest4 = true;
        else if (t == "1") frame.istest1 = true;
        else if (t == "2") frame.istest2 = true;
        else if (t == "3") frame.istest3 = true;
        else if (t == "4") frame.istest4 = true;
    }
    const std::string fiko6 = fieldTextOr(a, "FIKO6", "N");
    const std::string f6 = xb::upperTrim(fiko6);
    firm.prozfarbe = (f6.empty() || f6 == "N") ? 7 : xb::val(fiko6).value;

    session.cu = fieldText(a, "CU");
    firm.res = fieldText(a, "SICHCOPY");
    firm.hilftext = fieldText(a, "HILFEN");
    firm.dt = fieldText(a, "DT");
    session.firma = fieldText(a, "FDRUCK");
    session.firma1 = session.firma;
    firm.minschalter = fieldTextOr(a, "FIKO9", "J");
    firm.firmtext = fieldText(a, "FITEXT");
    firm.runddf = fieldTextOr(a, "RUND", "N");
    firm.minart = fieldTextOr(a, "FIKO1", "N");
    if (xb::alltrim(firm.minart).empty()) firm.minart = "N";
    firm.lohnmit = fieldText(a, "FIKO2");
    firm.adrfont = "1" + fieldText(a, "FIKO3");
    firm.pman = fieldTextOr(a, "FIKO4", "N");
    firm.rrkopie = fieldText(a, "FIKO8");
    if (xb::alltrim(firm.rrkopie).empty()) firm.rrkopie = "J";
    firm.uebrech = fiko6;
    firm.anrep = xb::upper(fieldTextOr(a, "FIKO7", "N"));
    firm.uebweis = "N";
    firm.lqdf = fieldText(a, "LQ");
    g<Network>().match = fieldText(a, "MATCH");
    session.vorart = fieldTextOr(a, "VOR", "N");
    firm.skzeige = xb::upper(fieldText(a, "SK"));
    firm.rn = xb::upper(fieldText(a, "RN"));
    firm.bn = xb::upper(fieldText(a, "BN"));
    firm.gn = xb::upper(fieldText(a, "GN"));
    firm.fiko11df = xb::val(fieldText(a, "FIKO11")).value;
    firm.fiko10df = fieldText(a, "FIKO10");
    noteRead("FIKONST2", a);
}

void readOptionFlags(const dbf::WorkArea& a) {
    FirmSettings& firm = g<FirmSettings>();
    DocumentContext& doc = g<DocumentContext>();
    PrintOptions& print = g<PrintOptions>();
    RunState& run = g<RunState>();
    // Without the switch's field the program-wide default stands.
    if (a.hasField("V832")) firm.v832 = xb::upper(xb::rtrim(fieldText(a, "V832")));
    settleSecondPriceUnit();
    firm.eurofaktor = 1;
    firm.eurosumme = fieldText(a, "V701");
    run.mitname = run.nameex ? fieldText(a, "V806") : "N";
    run.chrex = fieldText(a, "V810");
    firm.docvor = fieldText(a, "V754");
    firm.bs1280 = is(a, "V801", "J") || is(a, "V801", "X");
    if (a.hasField("V801")) firm.nvendor = fieldNumber(a, "V820");
    firm.ttrennen = is(a, "V812", "J");
    firm.auffiltern = is(a, "V813", "N") ? "N" : "J";
    // A blank marking character would count every unmarked line as marked.
    const std::string mark = a.hasField("V722") ? xb::alltrim(fieldText(a, "V722")) : std::string();
    firm.markzeichen = mark.empty() ? "\x11" : mark;
    g<Network>().massneu = is(a, "V707", "J");
    firm.massneu1 = g<Network>().massneu;
    g<FrameState>().v802 = is(a, "V802", "J") ? "J" : "X";
    g<Messages>().v803 = is(a, "V803", "N") ? "N" : "J";
    if (a.hasField("V834")) doc.leistdat = xb::upper(xb::rtrim(fieldText(a, "V834"))) == "J" ? "J" : "N";
    firm.debkrex = is(a, "V835", "J") && tableHasField("DEBIT", "PERSNR") ? "J" : "N";
    firm.xbestand = a.hasField("V833") ? fieldText(a, "V833") : "N";
    firm.ganzortStadt = a.hasField("GOSTADT") ? xb::alltrim(fieldText(a, "GOSTADT")) : std::string();
    firm.ganzortKfz = a.hasField("GOKFZ") ? xb::alltrim(fieldText(a, "GOKFZ")) : std::string();
    // Without syncs a power failure can lose or tear the changes of the last seconds.
    firm.syncaus = is(a, "SYNCAUS", "J");
    firm.grosstab = is(a, "GROSSTAB", "J");
    applyEngineSwitches();
    firm.aufstart = xb::val(a.hasField("V814") ? fieldText(a, "V814") : firm.v814).value;
    firm.schleifenzahl = 3;
    doc.lskexist = fieldText(a, "V844") != "   ";
    doc.skmerkkenn = fieldText(a, "V844");
    firm.bildart = fieldText(a, "V704");
    if (xb::alltrim(firm.bildart).empty()) firm.bildart = "N";
    print.alz = fieldText(a, "V750");
    print.rlz = fieldText(a, "V751");
    print.amitlang = fieldText(a, "V752");
    print.rmitlang = fieldText(a, "V753");
    firm.v811 = fieldText(a, "V811");
    firm.artt2les = is(a, "V811", "J");
    firm.isxpform = is(a, "V831", "J");
    noteRead("FIKONST7", a);
}

void readFirmSettings() {
    const std::string& folder = g<Folders>().stpfad;
    if (xb::alltrim(folder).empty()) return;
    const KeepSelected keep;
    for (const SettingsTable& t : kSettingsTables) {
        try {
            const std::string path = os::native(netpath(xb::lower(t.name), folder) + ".dbf");
            if (!os::isFile(path)) continue;
            OpenedTables opened;
            dbf::WorkArea& a = opened.add(area::FREE);
            // One try, nothing asked: a workstation that holds the table alone is saving it.
            if (!a.open(path, t.name, dbf::OpenMode::Shared)) continue;
            a.goTop();
            if (a.eof()) continue;
            const auto read = recordsRead().find(t.name);
            if (read != recordsRead().end() && read->second == a.record()) continue;
            t.read(a);
        } catch (const ProgramEnd&) {
            throw;
        } catch (const std::exception&) {
            // A damaged or unreachable table keeps its copies; the action that opens it
            // names the fault.
        }
    }
}

}  // namespace veq
