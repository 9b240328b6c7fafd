#include "frame/install.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/hfarbsele.h"
#include "frame/pfadein.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "print/installforms.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "xb/text.h"

namespace veq {

namespace fs = std::filesystem;

namespace {

// The tables of a new installation, each in the folder of its catalogue entry.
struct NewTable {
    const char* name;
    std::function<void(dbf::WorkArea&)> record;  // the one settings record, when the start reads one
};

void putText(dbf::WorkArea& a, std::string_view field, std::string_view value) {
    if (a.hasField(field)) a.fieldPut(field, xb::Value(std::string(value)));
}
void putNumber(dbf::WorkArea& a, std::string_view field, double value, int scale = 0) {
    if (a.hasField(field)) a.fieldPut(field, xb::Value(value, scale));
}

// Every one-character switch of a settings record starts as "N".
void switchesOff(dbf::WorkArea& a) {
    for (const auto& f : a.structure())
        if (f.type == 'C' && f.len == 1) putText(a, f.name, "N");
}

void fikonst1(dbf::WorkArea& a) {
    putText(a, "PLW", "C");
    putText(a, "DLW", "C");
    putNumber(a, "PMIN", 1.0, 4);
    putNumber(a, "USTZ", 19.0, 1);
    putNumber(a, "KG", 1.0, 2);
    putNumber(a, "ZU", 1.0, 2);
    putText(a, "LPZ", "1");
    putText(a, "VAR02", "  ");
    putText(a, "VAR03", "N");
    putText(a, "VAR04", "40");
    putText(a, "SCHNITT", "PRN");
}

void fikonst2(dbf::WorkArea& a) {
    switchesOff(a);
    putText(a, "MATCH", "J");
    putText(a, "FIKO9", "J");
    putText(a, "VOR", "A");
    putText(a, "FDRUCK", "J");
    putText(a, "TEST", " ");
}

void fikonst7(dbf::WorkArea& a) {
    switchesOff(a);
    putText(a, "V722", " ");
    putText(a, "V844", "   ");
}

void fikonst8(dbf::WorkArea& a) {
    switchesOff(a);
    putNumber(a, "KOPIEZAHL", 1);
    for (auto f : {"VORSCHAU1", "VORSCHAU2", "VORSCHAU3"}) putText(a, f, "J");
}

void valuta(dbf::WorkArea& a) {
    putText(a, "VALUTA", "EUR");
    putText(a, "VALUTA1", "EUR");
}

void user(dbf::WorkArea& a) {
    putNumber(a, "USER", 0);
    putText(a, "XFACH", "J");
}

const std::vector<NewTable>& newTables() {
    static const std::vector<NewTable> tables = {
        {"PERSDAT", {}},
        {"LIEFDAT", {}},
        {"VORDAT", {}},
        {"FIKONST1", fikonst1},
        {"FIKONST2", fikonst2},
        {"FIKONST3", [](dbf::WorkArea&) {}},
        {"FIKONST4", [](dbf::WorkArea&) {}},
        {"FIKONST5", switchesOff},
        {"FIKONST6", [](dbf::WorkArea&) {}},
        {"FIKONST7", fikonst7},
        {"FIKONST8", fikonst8},
        {"FIKONST9", switchesOff},
        {"EFIRMA", [](dbf::WorkArea&) {}},
        {"VALUTA", valuta},
        {"PLZ", {}},
        {"DRUCKTAB", {}},
        {"WFENSTER", [](dbf::WorkArea& a) { wfensterNeu(a, 1); }},
        {"WHELP", {}},
        {"FARBEN", {}},
        {"USER", user},
        {"PROGRAMM", {}},
        {"DATWAHL", {}},
        {"PVORDAT", {}},
        {"ARTIKEL", {}},
        {"ARTIKELB", {}},
        {"WG", {}},
        {"RG", {}},
        {"KG", {}},
        {"GRUPPART", {}},
        {"LANGTEXT", {}},
        {"DIMTEXT", {}},
        {"FLOSKEL", {}},
        {"FORD", {}},
        {"DEBIT", {}},
        {"PSDRUCK", {}},
        {"PDRUCK", {}},
        {"PSMEMO", {}},
    };
    return tables;
}

// Creates one table with its settings record and every index file of its catalogue entry.
std::string makeTable(const NewTable& t) {
    const TableDef* def = findTable(t.name);
    if (!def) throw std::runtime_error(std::string("no catalogue entry for ") + t.name);
    const auto layout = layoutStructure(def->layout, g<Network>().artlaenge);
    if (!layout) throw std::runtime_error(std::string("no layout for ") + t.name);
    const dbf::Structure& s = *layout;
    const std::string folder = folderOf(def->folder);
    const std::string name = netpath(t.name, folder);
    fs::create_directories(fs::path(os::native(name)).parent_path());
    dbf::Table::create(os::native(name + ".DBF"), s);
    dbf::WorkArea& a = dbf::workspace().area(250);
    a.open(os::native(name + ".DBF"), t.name, dbf::OpenMode::Exclusive);
    if (t.record) {
        a.appendBlank();
        t.record(a);
        a.commit();
    }
    for (const auto& ix : def->indexes) {
        if (!ix.opened) continue;
        a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"), indexKey(ix, KeyOptions{}),
                      false, ix.descending);
    }
    a.close();
    return name + ".DBF";
}

}  // namespace

std::string defaultInstallationDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "veq").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "veq").string();
}

os::DriveMap installationDrives(const std::string& dir) {
    const std::string root = fs::absolute(dir).lexically_normal().string();
    return os::DriveMap::load((fs::path(root) / kDriveSettingsFile).string(), root);
}

InstallResult createInstallation(const std::string& dir) {
    InstallResult result;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) {
        result.message = "Ordner " + dir + " konnte nicht angelegt werden";
        return result;
    }
    os::setDrives(installationDrives(dir));
    os::drives().setCurrentDrive('C');
    os::forgetListings();
    if (os::isFile("C:\\VEQ\\PFADE.DBF") || os::isFile("C:\\VEQ\\XPFADE.DBF")) {
        result.message = "In " + dir + " liegt bereits eine Installation";
        return result;
    }

    g<Network>().plwdf = "C";
    g<Network>().unc = false;
    g<Network>().netz = true;
    auto& ws = dbf::workspace();
    try {
        // The path table, seeded with every key; seeding makes every folder.
        fs::create_directories(os::native("C:\\VEQ\\"));
        dbf::Table::create(os::native("C:\\VEQ\\PFADE.DBF"), pfadestruct());
        {
            dbf::WorkArea& a = ws.area(250);
            a.open(os::native("C:\\VEQ\\PFADE.DBF"), "PFADE", dbf::OpenMode::Exclusive);
            a.createIndex(os::native("C:\\VEQ\\PFADE.NTX"), "anwendung");
            a.close();
        }
        result.tables.push_back("C:\\VEQ\\PFADE.DBF");
        ws.select(area::XPFADE);
        if (!pfadopen()) {
            result.message = "Pfadtabelle konnte nicht geöffnet werden";
            return result;
        }
        pfadeinlese();
        g<Folders>().fensterpfad = g<Folders>().stpfad;
        g<Folders>().druckpfad = g<Folders>().stpfad;
        g<Folders>().progpfad1 = g<Folders>().localpfad;
        for (const auto& t : newTables()) result.tables.push_back(makeTable(t));
        installForms();
    } catch (const std::exception& e) {
        ws.closeAll();
        result.message = e.what();
        return result;
    }
    ws.closeAll();
    result.ok = true;
    return result;
}

}  // namespace veq
