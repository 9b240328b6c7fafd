#include "frame/pfadein.h"

#include <filesystem>
#include <system_error>

#include "common/format.h"
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "editor/keys.h"
#include "frame/globals.h"
#include "os/filetools.h"
#include "os/path.h"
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
};

// The two keys of the outside programs' data folders, and their fixed defaults.
constexpr std::string_view kKestDefault = "\\VEQ\\KEST\\";
constexpr std::string_view kBriskalDefault = "\\VEQ\\BRISKAL\\";
// The folder of the accounting program's import file.
constexpr std::string_view kBuchexPfad = "\\veq\\buchex\\";

std::string upperTrim(std::string_view s) { return xb::upper(xb::alltrim(s)); }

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
    const Globals& G = g();
    std::string p = xb::alltrim(folder);
    if (xb::substr(p, 2, 1) != ":") p = xb::alltrim(G.plwdf) + ":" + p;
    if (xb::left(p, 2) == "+:") p = xb::substr(p, 3);
    if (xb::left(p, 1) == ":") p = xb::substr(p, 2);
    p = xb::strtran(p, " ", "");
    // A folder that names neither a drive nor the root is taken from the drive's root,
    // whatever folder happens to be current.
    if (xb::substr(p, 2, 1) != ":" && (p.empty() || p[0] != '\\')) p = "\\" + p;
    else if (xb::substr(p, 2, 1) == ":" && xb::substr(p, 3, 1) != "\\") p = xb::left(p, 2) + "\\" + xb::substr(p, 3);
    if (G.unc) p = xb::strtran(G.uncs, " ", "") + p;
    return p;
}

bool pfadsuch(std::string_view anwend, std::string_view pf) {
    dbf::WorkArea& a = current();
    std::string pruef;
    if (!seekKey(anwend)) {
        if (!addrec()) return true;
        a.fieldPut("ANWENDUNG", xb::Value(xb::upper(xb::alltrim(anwend))));
        a.fieldPut("PFAD", xb::Value(std::string(pf)));
        a.unlock();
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
        std::filesystem::create_directories(native, ec);
        os::forgetListings();
        if (ec || !std::filesystem::is_directory(native)) {
            g().wnr = "H9002";
            nbox(g().wz, "H9002", 1, {"Pfad " + path + " konnte nicht angelegt werden"});
        }
    }
    return true;
}

std::string pfade(std::string_view suchpfad) {
    if (!seekKey(suchpfad)) return g().uverz;
    return cdslash(current().fieldGet("PFAD").text());
}

bool pfadeinlese() {
    Globals& G = g();
    for (const auto& k : kKeys) pfadsuch(k.key, k.defaultPfad);
    xb::setExactSetting(true);

    G.pfad = pfade("VEQ");
    G.adresspfad = pfade("ADRESSE");
    G.alpfad = pfade("KORVAL");
    G.angpfad = pfade("VEQANG");
    G.archpfad = pfade("ARCHIV");
    G.arrpfad = pfade("SUCHWORT");
    G.badpfad = pfade("BADPLAN");
    G.datanormpfad = pfade("DATANORM");
    G.digispfad = pfade("DIGIS");
    G.bildpfad = pfade("BILD");
    G.bildpfad2 = G.bildpfad;
    G.exepfad = pfade("EXEPFAD");
    G.expfad = pfade("EXPORT");
    G.faktpfad = pfade("VEQFAKT");
    G.flpfad = pfade("FLOSKEL");
    G.gaebpfad = pfade("GAEB");
    G.gispfad = pfade("GIS");
    G.buchexpfad = std::string(kBuchexPfad);
    G.gutpfad = pfade("VEQGUT");
    G.hilfepfad = pfade("HILFE");
    G.hilfenpfad = pfade("HILFEN");
    G.veqpfad = pfade("VEQ");
    G.impfad = pfade("IMPORT");
    G.kdpfad = pfade("SERVICE");
    G.kdaufpfad = pfade("KDAUF");
    G.lagerpfad = pfade("VEQLAGER");
    G.localpfad = pfade("LOCAL");
    G.lptpfad = pfade("DRUCK");
    G.lvzpfad = pfade("VEQLVZ");
    G.masspfad = pfade("AUFMASS");
    G.montpfad = pfade("MONTEUR");
    G.officepfad = pfade("OFFICE");
    G.vorlagenpfad = pfade("VORLAGEN");
    G.reportpfad = pfade("REPORT");
    G.recpfad = pfade("VEQREC");
    G.sichpfad = pfade("SICHPFAD");
    G.rrwpfad = pfade("RRW");
    G.stpfad = pfade("STAMM");
    G.kestpfad = pfade("KEST");
    G.briskalpfad = pfade("BRISKAL");
    G.uglpfad = pfade("UGL");
    G.vorpfad = pfade("VEQVOR");
    G.mailpfad = pfade("MAIL");
    G.pdfpfad = pfade("PDF");
    G.updatepfad = pfade("UPDATE");
    G.upzielpfad = pfade("UPZIEL");

    if (G.adresspfad == "\\veq\\") G.adresspfad = G.stpfad;
    if (G.arrpfad == "\\veq\\") G.arrpfad = G.veqpfad;
    if (G.lagerpfad == "\\veq\\") G.lagerpfad = "\\veq\\lager\\";
    if (xb::upper(G.sichpfad) == xb::upper(G.veqpfad)) {
        // The backup folder must never be the main data folder.
        G.sichpfad = "\\VEQ\\SICH\\";
        if (seekKey("SICHPFAD")) writePfad(G.sichpfad);
    }
    fixOutsideFolder(G.kestpfad, "KEST", kKestDefault);
    fixOutsideFolder(G.briskalpfad, "BRISKAL", kBriskalDefault);

    current().close();
    return true;
}

bool pfadopen() {
    Globals& G = g();
    auto open = [&G](std::string_view name, std::string_view folder) {
        G.netstatus = netopen(name, "S", 1, G.netdf, folder, {std::string(name)});
        return G.netstatus;
    };
    // The folder that names no drive, as cdslash gives it.
    auto currentFolder = [] {
        std::string here = os::systemName(os::currentFolder());
        if (xb::substr(here, 2, 1) == ":") here = xb::substr(here, 3);
        return cdslash(here);
    };
    const std::string firm = upperTrim(G.kundenfirma);
    const bool exact = xb::exactSetting();

    if (os::isFile("kunden.txt")) {
        G.uverz = "\\veq\\";
        return open("pfade", G.uverz);
    }
    if (os::isFile("\\veq\\xpfade.dbf")) {
        G.uverz = "\\veq\\";
        return open("xpfade", G.uverz);
    }
    for (auto [word, folder] : {std::pair{"FIRMA", "c:\\firma\\"}, std::pair{"KDFIRMA", "c:\\kdfirma\\"}}) {
        if (xb::eq(firm, word, exact)) {
            G.uverz = folder;
            bool ok = open("pfade", folder);
            G.uverz = currentFolder();
            return ok;
        }
    }
    if (os::isFile("c:\\veq\\pfade.dbf")) {
        G.uverz = "c:\\veq\\";
        bool ok = open("pfade", G.uverz);
        G.uverz = currentFolder();
        return ok;
    }
    if (os::isFile("\\veq\\pfade.dbf")) {
        G.uverz = "\\veq\\";
        return open("pfade", G.uverz);
    }
    G.wnr = "H0000     ";
    nbox(5, G.wnr, 2,
         {"Datei PFADE.DBF weder im aktuellen Verzeichnis noch in \\VEQ vorhanden", "Programm wird abgebrochen    "});
    dbf::workspace().commitAll();
    dbf::workspace().closeAll();
    throw ProgramEnd("Datei PFADE.DBF nicht vorhanden");
}

void mkdir(std::string_view) {
    Globals& G = g();
    G.wnr = "H9945";
    G.msg1 = "Die Erstellung von Verzeichnissen ist im Augenblick abgeschaltet";
    G.msg2 = "Bitte benutzen Sie bestehende Verzeichnisse";
    G.msg3 = "Das Programm wird beendet";
    baustelle();
    nbox(9, G.wnr, 3, {G.msg1, G.msg2, G.msg3});
    dbf::workspace().commitAll();
    dbf::workspace().closeAll();
    throw ProgramEnd("Erstellung von Verzeichnissen abgeschaltet");
}

}  // namespace veq
