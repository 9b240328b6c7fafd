#include "frame/install.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "data/arbeitsplatzkennung.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/articlepriceupgrade.h"
#include "frame/helpdocs.h"
#include "frame/hfarbsele.h"
#include "frame/pfadein.h"
#include "jobs/jobdocuments.h"
#include "os/enteredfolder.h"
#include "os/error.h"
#include "os/filetools.h"
#include "os/folderrights.h"
#include "os/officegroup.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "print/installforms.h"
#include "tables/dateineu.h"
#include "tables/catalogue.h"
#include "tables/debtorlayouts.h"
#include "tables/ledgerlayouts.h"
#include "tables/stamsatz.h"
#include "tables/startvalues.h"
#include "xb/text.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::Install::pass() { return FieldWritePass(); }

namespace veq {

namespace fs = std::filesystem;

namespace {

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
    // The own wage cost per hour the analyses cost wage against, below the minute price.
    putNumber(a, "R2", 45.0, 2);
    putNumber(a, "USTZ", 19.0, 1);
    putNumber(a, "KG", 1.0, 2);
    putNumber(a, "ZU", 1.0, 2);
    putText(a, "LPZ", "1");
    putText(a, "VAR02", "  ");
    putText(a, "VAR03", "N");
    putText(a, "VAR04", "40");
    putText(a, "SCHNITT", "PRN");
    // An offer binds the firm for four weeks, as offices propose it.
    putNumber(a, "SK2", 28);
    // The counters the printouts draw from: invoice circles, credit notes, material orders.
    // Each invoice circle's and the credit notes' drawing begins at its start number.
    // They are the numbering's own fields (dbf/fieldguard.h): a new installation's record
    // is their one writer besides the numbering.
    const auto counter = [&a](std::string_view field, std::string_view value) {
        if (a.hasField(field)) a.fieldPut(dbf::gate::Install::pass(), field, xb::Value(std::string(value)));
    };
    for (auto f : {"RNUMMER", "RNUMMER1", "RNUMMER2", "GNUMMER", "BNUMMER"}) {
        counter(f, counterStart(f));
        if (const std::string beginn = counterBeginField(f); !beginn.empty()) counter(beginn, counterStart(f));
    }
}

void fikonst2(dbf::WorkArea& a) {
    switchesOff(a);
    putText(a, "MATCH", "J");
    putText(a, "FIKO9", "J");
    putText(a, "VOR", "A");
    putText(a, "FDRUCK", "J");
    putText(a, "TEST", " ");
    // Invoices, credit notes and material orders are numbered from their counters.
    for (auto f : {"RN", "GN", "BN"}) putText(a, f, "J");
}

// The order parameters: text lines go with the orders; no UGL file, no delivery address
// unless asked for; the counter blank, so that the first order is number 1. Each
// supplier's list orders his own articles (a list to all suppliers would otherwise give
// each of them the whole job).
void fikonst9(dbf::WorkArea& a) {
    switchesOff(a);
    putText(a, "EKA", "L");
    putText(a, "UGLTEXT", "J");
}

void fikonst7(dbf::WorkArea& a) {
    switchesOff(a);
    putText(a, "V722", " ");
    putText(a, "V844", "   ");
    // New job numbers from the start number 10000 on, the first free one proposed.
    putText(a, "V814", std::to_string(static_cast<int>(kFirstJobNumber)));
    // Offers and invoices price the wage with the material, as the editor totals them.
    putText(a, "V750", "J");
    putText(a, "V751", "J");
}

// The cash-sale receipt prints the firm in its header, as the documents do.
void fikonst4(dbf::WorkArea& a) { putText(a, "BVFIKO1", "J"); }

void fikonst8(dbf::WorkArea& a) {
    switchesOff(a);
    putNumber(a, "KOPIEZAHL", 1);
    for (auto f : {"VORSCHAU1", "VORSCHAU2", "VORSCHAU3"}) putText(a, f, "J");
}

// The supplier of the firm's own articles, and the groups a new own article is given;
// the firm's data dialog names the supplier after the firm.
void ownSupplier(dbf::WorkArea& a) {
    a.appendBlank();
    putText(a, "PERSNR", "1");
    putText(a, "LI", kOwnSupplier);
    putText(a, "KURZNAME", "EIGENE ARTIKEL");
    putText(a, "ADR1", "Eigene Artikel");
}
void productGroups(dbf::WorkArea& a) {
    a.appendBlank();
    putText(a, "WG", std::string(kOwnSupplier) + kOwnProductGroup);
    putText(a, "WGBEZ", "Eigene Artikel");
    putText(a, "LIEFERER", kOwnSupplier);
}
void discountGroups(dbf::WorkArea& a) {
    a.appendBlank();
    putText(a, "RG", kOwnGroup);
    putText(a, "RGBEZ", "Eigene Artikel");
    putNumber(a, "RGSATZ", 1.0, 4);
}
void calculationGroups(dbf::WorkArea& a) {
    a.appendBlank();
    putText(a, "KG", kOwnGroup);
    putText(a, "KGBEZ", "Eigene Artikel");
    putNumber(a, "KGSATZ", 1.0, 4);
}

void valuta(dbf::WorkArea& a) {
    putText(a, "VALUTA", "EUR");
    putText(a, "VALUTA1", "EUR");
}

void user(dbf::WorkArea& a) {
    putNumber(a, "USER", 0);
    putText(a, "XFACH", "J");
}

// The window settings of a new workstation. The scale factors are those of the start
// (1), not the 0 of a record the settings dialog appends: with 0 every frame would be
// 0 columns wide.
void wfenster(dbf::WorkArea& a) {
    wfensterNeu(a, 1);
    putNumber(a, "WX", 1, 2);
    putNumber(a, "WY", 1, 2);
}

// The outside programs of a Linux desktop: xdg-open hands documents, PDF files and web
// pages to the desktop's program for them; the mail hand-over goes through xdg-email
// (kind "X") to the desktop's mail program, attachment included.
// The roles are not listed in the menu "~Programme" (kind "A"), except the mail
// program, whose kind letter is the command syntax it takes.
struct DesktopProgram {
    const char *lfd, *name, *path, *kind, *ending, *type, *ansi;
};
constexpr DesktopProgram kDesktopPrograms[] = {
    {"1", "Officeprogramm", "xdg-open", "A", ".doc", "O1", "J"},
    {"2", "PDF-Anzeige", "xdg-open", "A", "", "O5", "N"},
    {"3", "Webbrowser", "xdg-open", "A", "", "I1", "N"},
    {"4", "E-Mail", "xdg-email", "X", "", "M1", "N"},
};

void programme(dbf::WorkArea& a) {
    for (const auto& p : kDesktopPrograms) {
        a.appendBlank();
        putText(a, "LFD", p.lfd);
        putText(a, "PROGNAME", p.name);
        putText(a, "PROGPFAD", p.path);
        putText(a, "PROGKENN", p.kind);
        putText(a, "PROGENDUNG", p.ending);
        putText(a, "PROGTYP", p.type);
        putText(a, "PROGANSI", p.ansi);
    }
}

// One help row per help id, naming the document that explains it.
void hilfen(dbf::WorkArea& a) {
    for (const HelpEntry& e : helpEntries()) {
        a.appendBlank();
        putText(a, "FENSTER", e.id);
        for (auto f : {"PDF", "PDF2", "PDF3"}) putText(a, f, e.document);
        for (const auto& file : helpFiles())
            if (file.name == e.document) putText(a, "TITELZEILE", helpTitle(file.text));
    }
}

// The records a new table gets: the one settings record that the start reads, or the
// rows of a table the program looks things up in. A table not named here starts empty.
using Records = void (*)(dbf::WorkArea&);
struct StartRecords {
    const char* table;
    Records write;
    bool oneRecord;  // the settings record: appended here; otherwise `write` appends
};
constexpr StartRecords kStartRecords[] = {
    {"FIKONST1", fikonst1, true}, {"FIKONST2", fikonst2, true},
    {"FIKONST3", [](dbf::WorkArea&) {}, true}, {"FIKONST4", fikonst4, true},
    {"FIKONST5", switchesOff, true}, {"FIKONST6", [](dbf::WorkArea&) {}, true},
    {"FIKONST7", fikonst7, true}, {"FIKONST8", fikonst8, true},
    {"FIKONST9", fikonst9, true}, {"EFIRMA", [](dbf::WorkArea&) {}, true},
    {"VALUTA", valuta, true}, {"USER", user, true},
    {"WFENSTER", wfenster, true}, {"PROGRAMM", programme, false},
    {"WHELP", hilfen, false}, {"LIEFDAT", ownSupplier, false},
    {"WG", productGroups, false}, {"RG", discountGroups, false},
    {"KG", calculationGroups, false}, {"DATEVFIK", datevfikStart, true},
    {"FAKTFIK3", faktfik3Start, true}, {"FAKTFIK1", faktfik1Start, true},
};

const StartRecords* startRecords(std::string_view table) {
    for (const auto& r : kStartRecords)
        if (table == r.table) return &r;
    return nullptr;
}

// A table of the catalogue that an installation brings: one of a name of its own (not a
// document's or a year's), with a layout, in a folder the path table names. Tables of
// folders the path table does not name (the archive's masters, a transfer's target)
// are made where and when their functions need them.
bool installed(const TableDef& def) {
    return !def.layout.empty() && !def.onRequest && def.name.find('#') == std::string_view::npos &&
           !xb::alltrim(folderOf(def.folder)).empty();
}

}  // namespace

std::string makeTable(const TableDef& def) {
    const auto layout = layoutStructure(def.layout, g<Network>().artlaenge);
    if (!layout) throw std::runtime_error("no layout " + std::string(def.layout) + " for " + std::string(def.name));
    const std::string folder = folderOf(def.folder);
    const std::string name = netpath(std::string(def.name), folder);
    // A folder that can't be made is told by the table's.
    os::makeFolderPath(fs::path(os::native(name)).parent_path().string());
    dbf::Table::create(os::native(name + ".DBF"), *layout);
    dbf::WorkArea& a = dbf::workspace().area(250);
    a.open(os::native(name + ".DBF"), std::string(def.name), dbf::OpenMode::Exclusive);
    if (const StartRecords* r = startRecords(def.name)) {
        if (r->oneRecord) a.appendBlank();
        r->write(a);
        a.commit();
    }
    for (const auto& ix : def.indexes) {
        if (!ix.opened) continue;
        a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"), indexKey(ix, KeyOptions{}),
                      false, ix.descending);
    }
    a.close();
    return name + ".DBF";
}

std::string defaultInstallationDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "veq").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "veq").string();
}

os::DriveMap installationDrives(const std::string& dir) {
    const std::string root = fs::absolute(dir).lexically_normal().string();
    return os::DriveMap::load((fs::path(root) / kDriveSettingsFile).string(), root);
}

namespace {

// The tables of an existing installation whose layout grew: brought to today's when
// nobody has them open. The archive's masters grow with the masters whose layout they
// share, so that an archived record keeps every field of the live one.
constexpr std::pair<const char*, const char*> kGrown[] = {
    {"BESTELLS", "stpfad"}, {"BESTELL", "stpfad"}, {"PERSDAT", "stpfad"}, {"VORDAT", "stpfad"},
    {"APERSDAT", "avstammpfad"}, {"AVORDAT", "avstammpfad"}, {"ARTIKELB", "veqpfad"}, {"FAKTFIK3", "faktpfad"},
    {"DATEVFIK", "faktpfad"}, {"FIKONST1", "stpfad"}};

// One table widened in its place, opened exclusive with its index files, which the
// rebuild builds anew.
std::string widen(const TableDef& def, InstallResult& result) {
    const std::string folder = folderOf(def.folder);
    const std::string name = netpath(std::string(def.name), folder);
    if (!os::isFile(name + ".DBF")) return {};
    const auto layout = layoutStructure(def.layout, g<Network>().artlaenge);
    if (!layout) return {};
    dbf::WorkArea& a = dbf::workspace().area(250);
    if (!a.open(os::native(name + ".DBF"), std::string(def.name), dbf::OpenMode::Exclusive))
        return "Die Tabelle " + name + ".DBF ist an einem anderen Arbeitsplatz geöffnet und bleibt, wie sie ist";
    for (const std::string& ix : openIndexFiles(def, def.name))
        if (os::isFile(netpath(ix, folder) + ".NTX")) a.addIndex(os::native(netpath(ix, folder) + ".NTX"));
    const Erweiterung e = erweitern(a, *layout);
    if (a.used()) a.close();
    if (e.erweitert) result.tables.push_back(name + ".DBF");
    return e.meldung;
}

}  // namespace

InstallResult upgradeInstallation(const std::string& dir) {
    InstallResult result;
    os::setDrives(installationDrives(dir));
    os::drives().setCurrentDrive('C');
    os::forgetListings();
    auto& ws = dbf::workspace();
    try {
        ws.select(area::XPFADE);
        if (!pfadopen()) {
            result.message = "Pfadtabelle konnte nicht geöffnet werden";
            return result;
        }
        pfadeinlese();
        arbeitsplatzKennung();  // an older workstation gets its id
        std::string meldungen;
        for (const auto& [table, folder] : kGrown)
            if (const TableDef* def = findTable(table, folder)) {
                const std::string m = widen(*def, result);
                if (!m.empty()) meldungen += (meldungen.empty() ? "" : "\n") + m;
            }
        if (const std::string m = convertOlderArticlePrices(); !m.empty())
            meldungen += (meldungen.empty() ? "" : "\n") + m;
        FormsUpgrade forms = upgradeInstalledForms();
        result.forms = std::move(forms.changed);
        result.formsWithoutNote = std::move(forms.withoutNote);
        result.message = meldungen;
    } catch (const std::exception& e) {
        ws.closeAll();
        result.message = e.what();
        return result;
    }
    ws.closeAll();
    result.ok = result.message.empty();
    return result;
}

JournalReport checkJournals(const std::string& dir) {
    const dbf::JournalCheck c = dbf::settleJournals(dir);
    JournalReport r;
    for (const auto& t : c.settled) r.settled.push_back("Journal abgeschlossen: " + t);
    for (const auto& t : c.inUse)
        r.unsettled.push_back("In Gebrauch bei einem Arbeitsplatz, Journal nicht abgeschlossen: " + t);
    for (const auto& m : c.refused) r.unsettled.push_back(m);
    r.ok = r.unsettled.empty();
    return r;
}

bool installationExists(const std::string& dir) {
    os::setDrives(installationDrives(dir));
    os::drives().setCurrentDrive('C');
    os::forgetListings();
    return os::isFile("C:\\VEQ\\PFADE.DBF") || os::isFile("C:\\VEQ\\XPFADE.DBF");
}

namespace {

// Why the installation's tree is not made at `dir` (native), empty where it may be: the
// tree's first folder is made in the nearest of `dir` and its parents that stands, and
// takes its rights and group from it (os::giveFolderRights). Where that folder is shared
// (its group or everybody may write in it), the office's group must enter and work in the
// tree, whatever the folder's mode, stickiness and group:
// - one everybody writes (0777, 1777, as /tmp) says nothing of the office's group by its
//   own (root's, the maker's own, anybody's): the tree is made there only where the
//   office's group was told and the folder is sticky, so that the tree is made that
//   group's (os::everybodyWritesSticky), and the maker is of it;
// - one its group writes gives the tree its group with the group's rights: only where
//   those let the group in and write, the maker may give the tree that group, and that
//   group is not the maker's own that nobody else is of (os::ownGroupOfNobodyElse).
// A folder only its owner writes (the maker's own, as the default in his home) is a
// single workstation's: its tree is his.
std::string treeFolderRefusal(const std::string& dir) {
    fs::path at = dir;
    std::error_code ec;
    while (!at.empty() && at != at.parent_path() && !fs::is_directory(at, ec)) at = at.parent_path();
    struct stat st{};
    if (::stat(at.c_str(), &st) != 0) return {};
    const std::string refused = "Ordner " + dir + " wird nicht angelegt: " + at.string();
    const std::string rights = " (Rechte " + os::rightsText(st.st_mode) + ")";
    if (st.st_mode & S_IWOTH) {
        const std::optional<gid_t> office = os::officeGroup();
        if (os::everybodyWritesSticky(st.st_mode) && office && os::memberOfGroup(*office)) return {};
        return refused + " ist für alle beschreibbar" + rights + " und gehört der Gruppe " +
               os::groupName(st.st_gid) +
               "; ein solcher Ordner sagt nicht, in welcher Gruppe das Büro arbeitet: die Installation bekäme die "
               "Gruppe " + os::groupName(st.st_gid) + " des Ordners oder die eigene Gruppe " +
               os::groupName(::getegid()) + " des Benutzers, in deren Ordner kein anderes Mitglied des Büros sicher "
               "hineinkommt. Zuerst den Ordner der Gruppe des Büros geben: mkdir -m 2770 " + dir + " && chgrp GRUPPE " +
               dir + " (GRUPPE: die Gruppe, der alle Mitglieder des Büros angehören), dann veq-install erneut aufrufen";
    }
    if (!(st.st_mode & S_IWGRP)) return {};
    const std::string group = os::groupName(st.st_gid);
    if ((st.st_mode & S_IRWXG) != S_IRWXG)
        return refused + " gehört der Gruppe " + group + ", lässt sie aber nicht hinein und schreiben" + rights +
               ": in der Installation dort arbeitete kein anderes Mitglied des Büros. Zuerst: chmod g+rwx " +
               at.string() + ", dann veq-install erneut aufrufen";
    if (!(st.st_mode & S_ISGID) && !os::memberOfGroup(st.st_gid))
        return refused + " gehört der Gruppe " + group + rights + ", der der Benutzer nicht angehört: die Installation "
               "bekäme seine eigene Gruppe " + os::groupName(::getegid()) +
               ", in deren Ordner kein anderes Mitglied des Büros hineinkommt. Zuerst den Benutzer in die Gruppe "
               "aufnehmen: usermod -a -G " + group + " BENUTZER (BENUTZER: sein Anmeldename), neu anmelden und "
               "veq-install erneut aufrufen";
    // A set-group folder made without giving it the office's group (mkdir -m 2770 alone,
    // where every user has a group of his own) gives the tree the maker's own group.
    if (os::ownGroupOfNobodyElse(st.st_gid))
        return refused + " gehört der Gruppe " + group + rights + ", der eigenen Gruppe des Benutzers, der kein anderes "
               "Mitglied des Büros angehört: die Installation bekäme diese Gruppe, in deren Ordner kein anderes Mitglied "
               "hineinkommt. Zuerst den Ordner der Gruppe des Büros geben: chgrp GRUPPE " + at.string() +
               " (GRUPPE: die Gruppe, der alle Mitglieder des Büros angehören), dann veq-install erneut aufrufen";
    return {};
}

}  // namespace

InstallResult createInstallation(const std::string& dir) {
    InstallResult result;
    if (std::string refusal = treeFolderRefusal(dir); !refusal.empty()) {
        result.message = std::move(refusal);
        return result;
    }
    if (os::makeFolderPath(dir) != 0) {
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
        os::makeFolderPath(os::native("C:\\VEQ\\"));  // told by the table's make where it fails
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
        arbeitsplatzKennung();  // made with the workstation's folder
        makeArchiveTree(g<Folders>().archpfad);
        for (const auto& def : catalogue())
            if (installed(def)) result.tables.push_back(makeTable(def));
        markArticlePricesToday();  // its articles come in today's unit
        installForms();
        // Where the DATANORM files of the suppliers are put for the import.
        if (const std::string datanorm = xb::alltrim(g<Folders>().datanormpfad); !datanorm.empty())
            if (const int error = os::makeFolderPath(os::native(datanorm)))
                throw os::Error(os::native(datanorm), std::string("cannot make the folder: ") + std::strerror(error));
        writeHelpDocuments(os::native(g<Folders>().hilfenpfad));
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
