#include "frame/pfadein.h"

#include <filesystem>
#include <system_error>

#include "common/format.h"
#include "common/keys.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/listfolder.h"
#include "data/netfunkt.h"
#include "data/unopenedfile.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "jobs/jobdocuments.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr PfadKey kKeys[] = {
    {"KORVAL", "\\VEQ\\KORVAL"},     {"ARCHIV", "\\VEQ\\ARCHIV"},     {"AUFMASS", "\\VEQ\\AUFMASS"},
    {"BILD", "\\VEQ\\BILD"},         {"COPY", "\\VEQ\\COPY"},         {"DATANORM", "\\VEQ\\DATANORM"},
    {"DIGIS", "\\VEQ\\UGS"},         {"DRUCK", "\\VEQ\\DRUCK"},       {"EXEPFAD", "\\VEQ"},
    {"EXPORT", "\\VEQ\\EXPORT"},     {"FLOSKEL", "\\VEQ\\VEQ"},       {"GAEB", "\\VEQ\\GAEB"},
    {"HILFE", "\\VEQ\\HILFE"},       {"HILFEN", "\\VEQ\\HILFEN"},     {"VEQ", "\\VEQ\\VEQ"},
    {"VEQANG", "\\VEQ\\ANG"},        {"VEQFAKT", "\\VEQ\\FAKT"},      {"VEQGUT", "\\VEQ\\GUT"},
    {"VEQLAGER", "\\VEQ\\LAGER"},    {"VEQLVZ", "\\VEQ\\LVZ"},        {"VEQREC", "\\VEQ\\REC"},
    {"VEQSTAMM", "\\VEQ\\STAMM"},    {"VEQVOR", "\\VEQ\\VOR"},        {"IMPORT", "\\VEQ\\IMPORT"},
    {"LOCAL", "C:\\VEQ"},            {"MONTEUR", "\\VEQ\\MONTEUR"},   {"MUSTER", "\\VEQ\\MUSTER"},
    {"OFFICE", "VEQ\\OFFICE"},       {"VORLAGEN", "VEQ\\VORLAGEN"},   {"PLZ", "\\VEQ\\PLZ"},
    {"REPORT", "\\VEQ\\REPORT"},     {"SERVICE", "\\VEQ\\KD"},        {"SICHPFAD", "\\VEQ\\SICH"},
    {"STAMM", "\\VEQ\\STAMM"},       {"SUCHWORT", "\\VEQ\\STICH"},    {"KEST", "\\VEQ\\KEST"},
    {"UGL", "\\VEQ\\UGL"},           {"MAIL", "\\VEQ\\MAIL"},         {"PDF", "\\VEQ\\PDF"},
    {"SERVICE", "\\VEQ\\KD"},        {"KDAUF", "\\VEQ\\KDAUF"},       {"RRW", "\\VEQ\\KORVAL"},
    {"UPDATE", "\\VEQ\\UPDATE"},     {"UPZIEL", "C:\\VEQ\\KORVAL"},
    {"BUCHPFAD", "\\VEQ\\LEDRA"},     {"ERECHNUN", "\\VEQ\\PDF"},
};

// The two keys of the outside programs' data folders, and their fixed defaults.
constexpr std::string_view kKestDefault = "\\VEQ\\KEST\\";
constexpr std::string_view kBriskalDefault = "\\VEQ\\BRISKAL\\";
// The folder of the accounting program's import file.
constexpr std::string_view kBuchexPfad = "\\veq\\buchex\\";

dbf::WorkArea& current() { return dbf::workspace().current(); }

bool seekKey(std::string_view key) {
    dbf::WorkArea& a = current();
    if (!a.used()) return false;
    return a.seek(xb::Value(xb::padr(xb::upper(key), 8)));
}

// Writes a folder into the current row under its record lock; false when refused.
bool writePfad(std::string_view folder) {
    if (!reclock()) return false;
    current().fieldPut("PFAD", xb::Value(std::string(folder)));
    current().commit();
    return true;
}

// When the folder read equals "\VEQ\", the key's default goes into the variable and,
// under a lock, into its row.
void fixOutsideFolder(std::string& var, std::string_view key, std::string_view def) {
    if (xb::upper(var) != "\\VEQ\\") return;
    var = std::string(def);
    if (seekKey(key)) writePfad(def);
}

}  // namespace

std::span<const PfadKey> pfadKeys() { return kKeys; }

dbf::Structure pfadestruct() { return {{"ANWENDUNG", 'C', 8, 0}, {"PFAD", 'C', 40, 0}}; }

std::string pfadpruef(std::string_view folder) {
    std::string p = xb::alltrim(folder);
    if (xb::substr(p, 2, 1) != ":") p = xb::alltrim(g<Network>().plwdf) + ":" + p;
    if (xb::left(p, 2) == "+:") p = xb::substr(p, 3);
    if (xb::left(p, 1) == ":") p = xb::substr(p, 2);
    p = xb::strtran(p, " ", "");
    // A folder that names neither a drive nor the root is taken from the drive's root,
    // whatever folder happens to be current.
    if (xb::substr(p, 2, 1) != ":" && (p.empty() || p[0] != '\\')) p = "\\" + p;
    else if (xb::substr(p, 2, 1) == ":" && xb::substr(p, 3, 1) != "\\") p = xb::left(p, 2) + "\\" + xb::substr(p, 3);
    if (g<Network>().unc) p = xb::strtran(g<Network>().uncs, " ", "") + p;
    return p;
}

bool pfadsuch(std::string_view anwend, std::string_view pf) {
    dbf::WorkArea& a = current();
    std::string pruef;
    if (!seekKey(anwend)) {
        const RecordLock lock(RecordLock::NewRecord);
        if (!lock.held()) return true;
        a.fieldPut("ANWENDUNG", xb::Value(xb::upper(xb::alltrim(anwend))));
        a.fieldPut("PFAD", xb::Value(std::string(pf)));
        pruef = std::string(pf);
    } else if (xb::alltrim(a.fieldGet("PFAD").text()).empty()) {
        const bool written = writePfad(pf);
        a.unlock();
        if (!written) return true;
        pruef = std::string(pf);
    } else {
        pruef = xb::strtran(a.fieldGet("PFAD").text(), " ", "");
    }

    // The folder is made by its full name: the seeding never changes the current folder,
    // so that relative work files of later steps stay where the program started.
    const std::string path = pfadpruef(pruef);
    std::error_code ec;
    const std::string native = os::native(path);
    if (!std::filesystem::is_directory(native, ec)) {
        const int made = os::makeFolderPath(native);
        os::forgetListings();
        if (made != 0) {
            g<DialogState>().wnr = "H9002";
            nbox(g<Messages>().wz, "H9002", 1, {"Pfad " + path + " konnte nicht angelegt werden"});
        }
    }
    return true;
}

std::string pfade(std::string_view suchpfad) {
    if (!seekKey(suchpfad)) return g<Session>().uverz;
    return cdslash(current().fieldGet("PFAD").text());
}

bool pfadeinlese() {
    {
        // The rows of the keys missing (every key on a new installation) as one change.
        const dbf::TableChange seeding(current());
        for (const auto& k : kKeys) pfadsuch(k.key, k.defaultPfad);
    }
    xb::setExactSetting(true);

    g<Folders>().pfad = pfade("VEQ");
    g<Folders>().adresspfad = pfade("ADRESSE");
    g<Folders>().korvalpfad = pfade("KORVAL");
    g<Folders>().alpfad = eigenerListenordner(g<Folders>().korvalpfad);
    g<Folders>().angpfad = pfade("VEQANG");
    g<Folders>().archpfad = pfade("ARCHIV");
    g<Folders>().avstammpfad = g<Folders>().archpfad + kArchiveMasterFolder;
    g<Folders>().arrpfad = pfade("SUCHWORT");
    g<Folders>().badpfad = pfade("BADPLAN");
    g<Folders>().datanormpfad = pfade("DATANORM");
    g<Folders>().digispfad = pfade("DIGIS");
    g<Folders>().bildpfad = pfade("BILD");
    g<Folders>().bildpfad2 = g<Folders>().bildpfad;
    g<Session>().exepfad = pfade("EXEPFAD");
    g<Folders>().expfad = pfade("EXPORT");
    g<Folders>().faktpfad = pfade("VEQFAKT");
    g<Folders>().flpfad = pfade("FLOSKEL");
    g<Folders>().gaebpfad = pfade("GAEB");
    g<Folders>().gispfad = pfade("GIS");
    g<Folders>().buchexpfad = std::string(kBuchexPfad);
    g<Folders>().gutpfad = pfade("VEQGUT");
    g<Folders>().hilfepfad = pfade("HILFE");
    g<Folders>().hilfenpfad = pfade("HILFEN");
    g<Folders>().veqpfad = pfade("VEQ");
    g<Folders>().impfad = pfade("IMPORT");
    g<Folders>().kdpfad = pfade("SERVICE");
    g<Folders>().kdaufpfad = pfade("KDAUF");
    g<Folders>().lagerpfad = pfade("VEQLAGER");
    g<Folders>().localpfad = pfade("LOCAL");
    g<Folders>().lptpfad = pfade("DRUCK");
    g<Folders>().lvzpfad = pfade("VEQLVZ");
    g<Folders>().masspfad = pfade("AUFMASS");
    g<Folders>().montpfad = pfade("MONTEUR");
    g<Session>().officepfad = pfade("OFFICE");
    g<Folders>().vorlagenpfad = pfade("VORLAGEN");
    g<Folders>().reportpfad = pfade("REPORT");
    g<Folders>().recpfad = pfade("VEQREC");
    g<Folders>().sichpfad = pfade("SICHPFAD");
    g<PrintOptions>().rrwpfad = pfade("RRW");
    g<Folders>().stpfad = pfade("STAMM");
    g<Folders>().kestpfad = pfade("KEST");
    g<Folders>().briskalpfad = pfade("BRISKAL");
    g<Folders>().buchpfad = pfade("BUCHPFAD");
    g<Folders>().uglpfad = pfade("UGL");
    g<Folders>().vorpfad = pfade("VEQVOR");
    g<PrintOptions>().mailpfad = pfade("MAIL");
    g<PrintOptions>().pdfpfad = pfade("PDF");
    g<PrintOptions>().erechpfad = pfade("ERECHNUN");
    g<Folders>().updatepfad = pfade("UPDATE");
    g<Folders>().upzielpfad = pfade("UPZIEL");

    if (g<Folders>().adresspfad == "\\veq\\") g<Folders>().adresspfad = g<Folders>().stpfad;
    if (g<Folders>().arrpfad == "\\veq\\") g<Folders>().arrpfad = g<Folders>().veqpfad;
    if (g<Folders>().lagerpfad == "\\veq\\") g<Folders>().lagerpfad = "\\veq\\lager\\";
    if (xb::upper(g<Folders>().sichpfad) == xb::upper(g<Folders>().veqpfad)) {
        // The backup folder must never be the main data folder.
        g<Folders>().sichpfad = "\\VEQ\\SICH\\";
        if (seekKey("SICHPFAD")) writePfad(g<Folders>().sichpfad);
    }
    fixOutsideFolder(g<Folders>().kestpfad, "KEST", kKestDefault);
    fixOutsideFolder(g<Folders>().briskalpfad, "BRISKAL", kBriskalDefault);

    current().close();
    return true;
}

bool pfadopen() {
    auto open = [](std::string_view name, std::string_view folder) {
        g<Network>().netstatus = netopen(name, "S", 1, g<Network>().netdf, folder, {std::string(name)});
        return g<Network>().netstatus;
    };
    // The folder that names no drive, as cdslash gives it.
    auto currentFolder = [] {
        std::string here = os::systemName(os::currentFolder());
        if (xb::substr(here, 2, 1) == ":") here = xb::substr(here, 3);
        return cdslash(here);
    };
    const std::string firm = xb::upperTrim(g<FrameState>().kundenfirma);
    const bool exact = xb::exactSetting();

    if (os::isFile("kunden.txt")) {
        g<Session>().uverz = "\\veq\\";
        return open("pfade", g<Session>().uverz);
    }
    if (os::isFile("\\veq\\xpfade.dbf")) {
        g<Session>().uverz = "\\veq\\";
        return open("xpfade", g<Session>().uverz);
    }
    for (auto [word, folder] : {std::pair{"FIRMA", "c:\\firma\\"}, std::pair{"KDFIRMA", "c:\\kdfirma\\"}}) {
        if (xb::eq(firm, word, exact)) {
            g<Session>().uverz = folder;
            bool ok = open("pfade", folder);
            g<Session>().uverz = currentFolder();
            return ok;
        }
    }
    if (os::isFile("c:\\veq\\pfade.dbf")) {
        g<Session>().uverz = "c:\\veq\\";
        bool ok = open("pfade", g<Session>().uverz);
        g<Session>().uverz = currentFolder();
        return ok;
    }
    if (os::isFile("\\veq\\pfade.dbf")) {
        g<Session>().uverz = "\\veq\\";
        return open("pfade", g<Session>().uverz);
    }
    g<DialogState>().wnr = "H0000     ";
    // A folder of the installation this user may not enter hides the path table: told as
    // that, with the command that lets him in.
    for (const char* place : {"c:\\veq\\pfade.dbf", "\\veq\\pfade.dbf"}) {
        std::vector<std::string> lines = unenteredFolderLines(os::native(place));
        if (lines.empty()) continue;
        lines.push_back("Programm wird abgebrochen");
        nbox(5, g<DialogState>().wnr, static_cast<int>(lines.size()), lines);
        dbf::workspace().commitAll();
        dbf::workspace().closeAll();
        throw ProgramEnd("Ordner der Installation nicht zugänglich");
    }
    nbox(5, g<DialogState>().wnr, 2,
         {"Datei PFADE.DBF weder im aktuellen Verzeichnis noch in \\VEQ vorhanden", "Programm wird abgebrochen    "});
    dbf::workspace().commitAll();
    dbf::workspace().closeAll();
    throw ProgramEnd("Datei PFADE.DBF nicht vorhanden");
}

void mkdir(std::string_view) {
    g<DialogState>().wnr = "H9945";
    g<Messages>().msg1 = "Die Erstellung von Verzeichnissen ist im Augenblick abgeschaltet";
    g<Messages>().msg2 = "Bitte benutzen Sie bestehende Verzeichnisse";
    g<Messages>().msg3 = "Das Programm wird beendet";
    baustelle();
    nbox(9, g<DialogState>().wnr, 3, {g<Messages>().msg1, g<Messages>().msg2, g<Messages>().msg3});
    dbf::workspace().commitAll();
    dbf::workspace().closeAll();
    throw ProgramEnd("Erstellung von Verzeichnissen abgeschaltet");
}

}  // namespace veq
