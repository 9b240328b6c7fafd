#include "data/netfunkt.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/lockwatch.h"
#include "data/unopenedfile.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/globalnames.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace testing {
int lockWaitMillis = 1000;
}

namespace {

constexpr std::string_view kDeletedFilter = ".not. dele()";
// The lock functions ask after this many consecutive failures, whatever `locktime` says.
constexpr int kTriesBeforeQuestion = 9;

std::string upperTrim(std::string_view s) { return xb::upper(xb::alltrim(s)); }

// A message window; the help id stays in `wnr` as the last message left it.
void zeige(double wz, std::string_view wnr, const std::vector<std::string>& lines) {
    g<DialogState>().wnr = std::string(wnr);
    nbox(wz, wnr, static_cast<double>(lines.size()), lines);
}

// "Nochmals Zugriff versuchen J/N": true when confirmed with "J"; Esc or "N" refuse.
bool frageNochmals(std::string& zugriff, std::string_view netart) {
    ui::GetList list;
    list.text(1, 60, g<DialogState>().wnr);
    list.text(3, 7, std::string(netart) + " von einer anderen Anwendung im Netz gesperrt");
    list.text(4.5, 7, "Bei Abbruch mit ESC wird Ausführung abgebrochen");
    list.text(6, 7, "Nochmals Zugriff versuchen J/N");
    zugriff = xb::padr(xb::upper(zugriff), 1);
    list.get(6 + g<Workstation>().hz, 40, ui::anchor(zugriff, "zugriff"), "!")
        .withValid([&zugriff] { return zugriff == "J" || zugriff == "N"; });
    const bool confirmed = ReadGui(list, g<DialogState>().titelzeile);
    return confirmed && zugriff == "J";
}

bool givesUp(std::string_view abbart) {
    const std::string a = upperTrim(abbart);
    return a.empty() || a == "A" || a == "H" || a == "S";
}

// The orderly end: everything written and closed, then the frame ends the program.
[[noreturn]] void endProgram(const std::string& why) {
    auto& ws = dbf::workspace();
    ws.commitAll();
    ws.closeAll();
    throw ProgramEnd(why);
}

dbf::OpenMode modeOf(std::string_view opart) {
    const std::string m = upperTrim(opart);
    if (m == "E") return dbf::OpenMode::Exclusive;
    if (m == "R") return dbf::OpenMode::ReadOnly;
    return dbf::OpenMode::Shared;
}

bool isUncName(std::string_view s) { return s.size() >= 2 && s[0] == '\\' && s[1] == '\\'; }

// A drive given as "F:" or "F"; empty when it names none.
std::string driveOf(std::string_view zlw) {
    const std::string z = upperTrim(zlw);
    if (z.empty() || !(std::isalpha(static_cast<unsigned char>(z[0])) || z[0] == '+')) return {};
    return z.substr(0, 1) + ":";
}

// An append or a table lock is refused while another workstation appends or holds the
// table for a moment, or for as long as a long run of its own: the nine pauses after the
// refused tries double from about twenty milliseconds and add up to the nine seconds
// before the question that one-second pauses gave; each is spent watching, so a moment's
// hold is taken as soon as it ends. A key pressed meanwhile ends the pause (and is taken).
// True when `attempt` succeeded during the pause.
template <class Attempt>
bool pauseForTheTable(Attempt attempt, int failed) {
    const auto pause = std::chrono::microseconds(
        (static_cast<long long>(testing::lockWaitMillis) * 1000 * kTriesBeforeQuestion << failed) /
        ((1 << kTriesBeforeQuestion) - 1));
    bool key = false;
    const bool ended = watchedPause([&] {
        if (!ui::typeAheadEmpty()) {
            ui::nextTypeAhead();
            return key = true;
        }
        return attempt();
    }, pause);
    return ended && !key;
}

// Another workstation holds a record only while it writes it, a moment that grows with
// the load of the machines: the tries of a record lock are spaced by pauses that double
// from a few milliseconds, so a lock that stays brings the question after about two
// seconds; each pause is spent watching the lock, so a moment's lock is taken as soon as
// it is given back. `failed` counts the failed tries before.
std::chrono::microseconds pauseForARecord(int failed) {
    return std::chrono::microseconds((static_cast<long long>(testing::lockWaitMillis) * 1000 << failed) / 128);
}

enum class Pause { Record, Table };

// The retry loop of every wait for what another workstation holds: `attempt` until it
// succeeds; after the ninth failure in a row the user is asked (netmelde, `netart` and
// `locked` as there, `abbart` deciding a refusal); `pause` between failed tries.
bool retried(const std::function<bool()>& attempt, const std::string& netart, const std::string& locked,
             std::string_view abbart, Pause pause) {
    int netzahl = 0;
    const int bound = std::max(g<Network>().locktime, kTriesBeforeQuestion);
    while (netzahl < bound) {
        if (attempt()) return true;
        if (pause == Pause::Table && pauseForTheTable(attempt, netzahl)) return true;
        ++netzahl;
        if (netzahl == kTriesBeforeQuestion) {
            if (!netmelde("J", netart, locked, abbart)) return false;
            netzahl = 0;
        } else if (pause == Pause::Record && watchedPause(attempt, pauseForARecord(netzahl - 1))) {
            return true;
        }
    }
    return false;
}

// The retry loop of the lock functions over the current work area, named by its alias.
template <class Attempt>
bool retryLock(Attempt attempt, std::string_view what, Pause pause) {
    dbf::WorkArea& area = dbf::workspace().current();
    const std::string alias = area.alias();
    return retried([&] { return attempt(area); }, std::string(what) + alias, alias, g<Network>().abbart, pause);
}

}  // namespace

std::string netpath(std::string_view dataname, std::string_view dospfad, std::string_view zlw) {
    std::string folder = xb::alltrim(dospfad);
    std::string drive;
    if (xb::substr(folder, 2, 1) == ":") {
        drive = xb::upper(xb::left(folder, 2));
        folder = xb::substr(folder, 3);
    }
    if (folder.empty() || folder[0] != '\\') folder = "\\" + folder;
    const std::string name = xb::rtrim(dataname);
    if ((name.empty() || name[0] != '\\') && folder.back() != '\\') folder += '\\';
    if (isUncName(folder) && drive.empty()) return folder + name;

    const std::string program = upperTrim(g<Network>().plwdf);
    if (program == "+") {
        // With the data on the server share every folder lies on the share.
        drive = "+:";
    } else if (drive.empty()) {
        drive = driveOf(zlw);
        if (drive.empty() && !program.empty()) drive = program.substr(0, 1) + ":";
    }
    if (drive == "+:" && g<Network>().unc && !xb::alltrim(g<Network>().uncs).empty())
        return xb::alltrim(g<Network>().uncs) + folder + name;
    return drive + folder + name;
}

bool indexist(std::string_view dataname, std::string_view folder, const std::vector<std::string>& names,
              std::string_view zlw) {
    std::string missing;
    for (const auto& n : names) {
        if (!os::isFile(netpath(n, folder, zlw) + ".ntx")) missing += n + " ";
    }
    if (missing.empty()) return true;
    zeige(10, "H9006",
          {"Index(e) " + missing, "der Datei " + std::string(dataname) + " nicht vorhanden",
           "Reorganisation aufrufen"});
    g<DialogState>().esca = true;
    return false;
}

namespace {

// A work table of the catalogue opened from its own folder (TableDef::workTable).
bool isWorkTable(std::string_view dataname, std::string_view dospfad) {
    const TableDef* def = findTable(xb::alltrim(dataname));
    return def && def->workTable && folderOf(def->folder) == dospfad;
}

}  // namespace

namespace {

std::string keyText(std::string_view key) {
    std::string out;
    for (char c : xb::upper(key))
        if (c != ' ') out += c;
    return out;
}

// An index file of the catalogue is on the key the catalogue gives it (or the other key
// an installation may choose for it): an index of another table, or of another key of
// this one, copied over it is named before any seek goes through it. A table the
// catalogue holds twice (in two folders) or not at all, or one of its name opened from
// another folder than the catalogue's (a document of the same name pattern), is left
// to its opener.
void requireCatalogueKey(std::string_view dataname, std::string_view dospfad, const std::string& index,
                         const std::string& file, const std::string& stored) {
    const TableDef* def = findTable(xb::alltrim(dataname));
    if (!def || def->folder.empty()) return;
    for (const TableDef& other : catalogue())
        if (&other != def && other.name == def->name) return;
    const auto folderText = [](std::string_view f) {
        std::string t = xb::upper(xb::alltrim(f));
        while (!t.empty() && t.back() == '\\') t.pop_back();
        return t;
    };
    if (folderText(folderOf(def->folder)) != folderText(dospfad)) return;
    const std::string number = numberPart(*def, xb::alltrim(dataname));
    for (const IndexDef& ix : def->indexes) {
        if (xb::upper(indexFileName(ix, number)) != xb::upper(xb::alltrim(index))) continue;
        const std::string have = keyText(stored);
        if (have == keyText(ix.key) || (ix.rule != KeyRule::Fixed && have == keyText(ix.altKey))) return;
        throw dbf::Error(file, "damaged index: its key \"" + stored + "\" is not the key \"" + std::string(ix.key) +
                                   "\" of the table " + xb::upper(xb::alltrim(dataname)));
    }
}

}  // namespace

void tellDamagedTable(const std::string& table, const dbf::Error& e) {
    const std::string what = e.what();
    const std::string why = what.substr(std::min(what.size(), e.file().size() + 2));
    if (dbf::refusedForWhatStandsThere(e)) {
        // Nothing is damaged, and a reorganisation would write over what stands there.
        std::vector<std::string> lines = standingRefusalLines(e);
        lines.push_back("Die Tabelle " + table + " bleibt geschlossen");
        zeige(g<Messages>().wz, "H9999", lines);
        return;
    }
    zeige(g<Messages>().wz, "H9999",
          {"Die Datei " + os::systemName(e.file()) + " ist beschädigt: " + why,
           "Die Tabelle " + table + " bleibt geschlossen. Abhilfe:",
           "Dienstprogramme - Reorganistaion Dateien baut die Tabelle und ihre Indexdateien neu auf,",
           "Dienstprogramme - Sicherungen/ Rücksicherungen - Rücksicherung Stammdateien",
           "holt die Tabelle aus der Sicherung zurück"});
}

bool netopen(std::string_view dataname, std::string_view opart, int xpara, int nettime,
             std::string_view dospfad, const std::vector<std::string>& indexes,
             std::string_view abbart, std::string_view zlw) {
    g<Network>().dalias = std::string(dataname);
    g<DialogState>().esca = false;
    dbf::WorkArea& area = dbf::workspace().current();
    if (area.used()) return true;

    const std::string datname1 = netpath(dataname, dospfad, zlw);
    if (!os::isFile(datname1 + ".dbf")) {
        // A folder on the way this user may not enter hides the table: told as that, with
        // the command that lets him in, not as a table that does not exist.
        std::vector<std::string> lines;
        try {
            lines = unenteredFolderLines(os::native(datname1 + ".dbf"));
        } catch (const std::exception&) {
            // a name no folder of this machine holds: it does not exist here
        }
        if (lines.empty()) {
            zeige(8, "H9006", {"Datei " + datname1 + ".dbf existiert nicht -  Programm wird beendet"});
            endProgram("Datei " + datname1 + ".dbf existiert nicht");
        }
        lines.push_back("Datei " + datname1 + ".dbf nicht zu erreichen -  Programm wird beendet");
        zeige(8, "H9006", lines);
        endProgram("Datei " + datname1 + ".dbf nicht zu erreichen");
    }

    const std::string path = os::native(datname1 + ".dbf");
    const dbf::OpenMode mode = modeOf(opart);
    const std::string alias = xb::upper(xb::alltrim(dataname));
    const bool scratch = mode == dbf::OpenMode::Exclusive && isWorkTable(dataname, dospfad);
    if (nettime <= 0) {
        if (!area.open(path, alias, mode, scratch)) return false;
    } else {
        int netzahl = 0;
        while (!area.open(path, alias, mode, scratch)) {
            ++netzahl;
            zeige(g<Messages>().wz, "H9010",
                  {"Datei " + datname1 + " von einer anderen Anwendung im Netz gesperrt",
                   "Zugriff " + std::to_string(netzahl)});
            if (netzahl < nettime) continue;
            if (netmelde("J", "Datei " + std::string(dataname), datname1, abbart)) {
                netzahl = 0;
                continue;
            }
            g<DialogState>().esca = true;
            g<Network>().dalias.clear();
            const std::string a = upperTrim(abbart);
            zeige(g<Messages>().wz + 10, "H9010",
                  {"Die Aktion konnte nicht korrekt durchgeführt werden",
                   a == "A" ? "Andere Auftragsnummer oder Auswahl" : "zurück zum Grundmenü"});
            return false;
        }
    }

    const int count = std::clamp(xpara, 0, static_cast<int>(indexes.size()));
    if (count > 0) {
        const std::vector<std::string> names(indexes.begin(), indexes.begin() + count);
        // A table without the index files its readers expect is not handed out: they
        // would work unordered and a seek would find nothing.
        if (!indexist(dataname, dospfad, names, zlw)) {
            area.close();
            g<Network>().dalias.clear();
            return false;
        }
        area.clearIndexes();
        try {
            for (const auto& n : names) {
                const std::string file = os::native(netpath(n, dospfad, zlw) + ".ntx");
                area.addIndex(file);
                requireCatalogueKey(dataname, dospfad, n, file, area.orderInfo(area.orderCount()).keyExpr);
            }
        } catch (...) {
            area.close();
            g<Network>().dalias.clear();
            throw;
        }
        area.setOrder(1);
    }
    g<Network>().dalias.clear();
    area.setFilter(kDeletedFilter);
    return true;
}

Oeffnung netopenMitGrund(std::string_view dataname, std::string_view opart, int xpara, int nettime,
                         std::string_view dospfad, const std::vector<std::string>& indexes, std::string_view abbart) {
    try {
        if (netopen(dataname, opart, xpara, nettime, dospfad, indexes, abbart)) return Oeffnung::Offen;
    } catch (const dbf::Error& e) {
        tellDamagedTable(xb::upper(std::string(dataname)), e);
        return dbf::refusedForWhatStandsThere(e) ? Oeffnung::Verstellt : Oeffnung::Beschaedigt;
    }
    const int count = std::clamp(xpara, 0, static_cast<int>(indexes.size()));
    for (int n = 0; n < count; ++n)
        if (!os::isFile(netpath(indexes[static_cast<std::size_t>(n)], dospfad) + ".ntx")) return Oeffnung::Beschaedigt;
    return Oeffnung::Gesperrt;
}

bool netmelde(std::string zugriff, std::string_view netart, std::string_view locked,
              std::string_view abbart) {
    g<DialogState>().titelzeile = "Netzzugriff gesperrt";
    g<DialogState>().wnr = "H9010";
    if (frageNochmals(zugriff, netart)) return true;
    const std::string a = upperTrim(abbart);
    std::string second = "Programmende wegen eines Zugriffskonfliktes";
    if (a == "A") second = "Andere Auftragsnummer oder Auswahl";
    if (a == "H" || a.empty()) second = "Zurück zum Grundmenü";
    if (a == "S") second = "Der Satz wird ausgelassen, die Bearbeitung geht weiter";
    zeige(g<Messages>().wz + 10, "H9010",
          {"Datei " + std::string(locked) + " von einer anderen Anwendung im Netz gesperrt", second});
    if (givesUp(a)) return false;
    endProgram("Zugriffskonflikt: " + std::string(locked));
}

bool verz(std::string_view neupfad) {
    std::string folder = xb::alltrim(neupfad);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    if (os::changeFolder(folder) == os::code::kOk) return true;
    if (os::makeFolder(folder) == os::code::kOk) return true;
    zeige(g<Messages>().wz, "H9002", {"Pfad " + folder + " konnte nicht angelegt werden"});
    return true;
}

bool IsFileOpened(std::string_view file) {
    // Another program has the file open for writing when its write lock cannot be had.
    // The question writes nothing: it is asked through a descriptor that can't. What
    // stands at the name is looked at, never waited on nor followed: a fifo, a link or
    // anything but a file counts as not to be touched.
    const std::string path = os::native(file);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return true;
    }
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool reclock() {
    if (!g<Network>().netz) return true;
    return retryLock([](dbf::WorkArea& a) { return a.lockRecord(); }, "Satz in ", Pause::Record);
}

bool reclockAlso() {
    if (!g<Network>().netz) return true;
    return retryLock([](dbf::WorkArea& a) { return a.lockAlso(); }, "Satz in ", Pause::Record);
}

bool reclockHeld() { return dbf::workspace().current().holdsCurrent() || reclock(); }

bool addrec() {
    if (!g<Network>().netz) return dbf::workspace().current().appendBlank();
    return retryLock([](dbf::WorkArea& a) { return a.appendBlank(); }, "Neuer Satz in ", Pause::Table);
}

bool fillock() {
    if (!g<Network>().netz) return true;
    return retryLock([](dbf::WorkArea& a) { return a.lockTable(); }, "Datei ", Pause::Table);
}

bool heldTableWaitedFor(const std::function<bool()>& free, const std::string& table) {
    // The question's title and help id go back: the dialog the wait came in keeps its own.
    DialogState& ds = g<DialogState>();
    const std::string titelzeile = ds.titelzeile, wnr = ds.wnr;
    const bool waited = retried(free, "Datei " + table, table, "H", Pause::Table);
    ds.titelzeile = titelzeile;
    ds.wnr = wnr;
    return waited;
}

bool netopenAlone(std::string_view dataname, std::string_view dospfad, int tries) {
    const auto attempt = [&] { return netopen(dataname, "E", 0, 0, dospfad); };
    if (attempt()) return true;
    if (tries <= 0) return false;
    zeige(g<Messages>().wz, "H9010",
          {"Datei " + netpath(dataname, dospfad) + " von einer anderen Anwendung im Netz gesperrt", "Zugriff 1"});
    for (int failed = 0; failed < kTriesBeforeQuestion; ++failed)
        if (attempt() || pauseForTheTable(attempt, failed)) return true;
    return false;
}

std::string folderOf(std::string_view variable) {
    // The folder variables are the texts of the name table whose names end in "pfad".
    const std::string name = xb::lower(xb::alltrim(variable));
    if (name.empty()) return {};  // a table whose folder its caller names
    const auto ref = name.ends_with("pfad") || name == "progpfad1" ? globalByName(name) : std::nullopt;
    if (!ref || !std::holds_alternative<std::string*>(*ref))
        throw std::invalid_argument("unknown folder variable \"" + std::string(variable) + "\"");
    return *std::get<std::string*>(*ref);
}

namespace {

// A master table the engine could not open: the first time, the user learns which file
// is damaged and how, and how it is mended.
void tellDamaged(const std::string& table, const dbf::Error& e) {
    if (g<Network>().damaged.insert(table).second) tellDamagedTable(table, e);
}

enum class Opened { Yes, No, Damaged };

// Opens a table of the master set into its area unless the area holds one already.
Opened openMaster(int areaNo, std::string_view name, std::string_view mode, std::vector<std::string> indexes,
                  std::string_view abbart = "H") {
    dbf::WorkArea& area = dbf::workspace().select(areaNo);
    if (area.used()) return Opened::Yes;
    const TableDef* def = findTable(name);
    const std::string folder = def ? folderOf(def->folder) : std::string();
    bool ok = false;
    try {
        ok = netopen(name, mode, static_cast<int>(indexes.size()), g<Network>().netdf, folder, indexes, abbart);
    } catch (const dbf::Error& e) {
        area.close();
        g<Network>().netstatus = false;
        tellDamaged(xb::upper(std::string(name)), e);
        return Opened::Damaged;
    }
    g<Network>().netstatus = ok;
    if (ok) g<Network>().damaged.erase(xb::upper(std::string(name)));
    return ok ? Opened::Yes : Opened::No;
}

std::vector<std::string> indexesOf(std::string_view name, bool match = true) {
    const TableDef* def = findTable(name);
    return def ? openIndexFiles(*def, name, match) : std::vector<std::string>{};
}

}  // namespace

std::function<void()>& articlesOpened() {
    static std::function<void()> hook;
    return hook;
}

DatopenResult datopen(std::string_view openart) {
    auto& ws = dbf::workspace();
    auto stop = [](std::string_view table) { return DatopenResult{false, std::string(table)}; };
    const bool match = upperTrim(g<Network>().match) == "J";
    // A table that opens, or stays closed as damaged (told): the set goes on past it.
    auto opens = [&](int no, std::string_view name, std::vector<std::string> indexes, std::string_view abbart = "H") {
        return openMaster(no, name, openart, std::move(indexes), abbart) != Opened::No;
    };

    ws.select(area::WHELP);
    if (!g<Network>().plwdf.empty()) os::changeDrive(upperTrim(g<Network>().plwdf)[0]);
    if (!opens(area::WHELP, "WHELP", indexesOf("WHELP"))) return stop("WHELP");

    if (!opens(area::GRUPPART, "GRUPPART", indexesOf("GRUPPART"))) return stop("GRUPPART");
    for (auto [no, name] : {std::pair{area::PERSDAT, "PERSDAT"}, std::pair{area::LIEFDAT, "LIEFDAT"}}) {
        if (!opens(no, name, indexesOf(name))) return stop(name);
        if (ws.area(no).orderCount() > 0) ws.area(no).setOrder(1);
    }

    ws.select(area::VORDAT);
    if (!os::isFile(netpath("vordatk", g<Folders>().stpfad) + ".ntx")) {
        zeige(g<Messages>().wz, "H9022", {"Im Programm neuer Index eingefügt - Reorganisation - Stammdaten aufrufen"});
        return stop("VORDAT");
    }
    if (openMaster(area::VORDAT, "VORDAT", "S", indexesOf("VORDAT"), "A") == Opened::No) return stop("VORDAT");
    ws.area(area::VORDAT).clearRelations();
    if (ws.used(area::VORDAT) && ws.used(area::PERSDAT))
        ws.area(area::VORDAT).setRelation(ws.area(area::PERSDAT), "PERSNR");

    for (auto [no, name] : {std::pair{area::WG, "WG"}, std::pair{area::RG, "RG"},
                            std::pair{area::KG, "KG"}, std::pair{area::LANGTEXT, "LANGTEXT"}}) {
        if (!opens(no, name, indexesOf(name))) return stop(name);
    }
    // The dimension texts are opened afresh on every call with all their orders.
    ws.area(area::DIMTEXT).close();
    if (!opens(area::DIMTEXT, "DIMTEXT", indexesOf("DIMTEXT")) || g<DialogState>().esca) return stop("DIMTEXT");

    if (!opens(area::ARTIKELB, "ARTIKELB", indexesOf("ARTIKELB", match))) return stop("ARTIKELB");
    if (!opens(area::FLOSKEL, "FLOSKEL", indexesOf("FLOSKEL"))) return stop("FLOSKEL");

    dbf::WorkArea& artikel = ws.select(area::ARTIKEL);
    if (!artikel.used()) {
        if (!opens(area::ARTIKEL, "ARTIKEL", indexesOf("ARTIKEL"))) return stop("ARTIKEL");
        if (artikel.used()) {
            g<Network>().artzahl = artikel.recCount();
            if (articlesOpened()) articlesOpened()();
        }
    }
    artikel.clearRelations();
    if (artikel.used()) {
        for (auto [no, key] : {std::pair{area::KG, "KG"}, std::pair{area::RG, "RG"}})
            if (ws.used(no)) artikel.setRelation(ws.area(no), key);
        if (match && ws.used(area::ARTIKELB)) artikel.setRelation(ws.area(area::ARTIKELB), "ARTSCH");
    }

    if (os::isFile(netpath("PLZ", g<Folders>().stpfad) + ".DBF")) {
        g<Network>().gesamtplz = false;
        if (!opens(area::PLZ, "PLZ", indexesOf("PLZ"))) return stop("PLZ");
        dbf::WorkArea& plz = ws.area(area::PLZ);
        if (plz.used()) {
            if (plz.recCount() > 13000) g<Network>().gesamtplz = true;
            plz.goTop();
        }
    }
    return {};
}

bool damagedMaster(std::string_view name) { return g<Network>().damaged.count(xb::upper(std::string(name))) > 0; }

}  // namespace veq
