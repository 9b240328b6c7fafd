#include "maintenance/aufsich.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogkit.h"
#include "common/drives.h"
#include "common/nbox.h"
#include "common/ordnerhier.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "data/backupmark.h"
#include "maintenance/archivetree.h"
#include "maintenance/backupset.h"
#include "maintenance/backuptarget.h"
#include "maintenance/masterset.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "ui/getlist.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq {

namespace fs = std::filesystem;

namespace {

struct BackedUpKind {
    const char* letter;
    const char* prompt;
    const char* folder;
};
// The kinds with a switch in the dialog, in its order.
constexpr BackedUpKind kBackedUpKinds[] = {{"V", "Vorgang", "vorpfad"},
                                           {"A", "Angebot", "angpfad"},
                                           {"R", "Rechnung", "recpfad"},
                                           {"L", "LVZ", "lvzpfad"},
                                           {"G", "Gutschrift", "gutpfad"}};
// The title of a job's table without a switch.
std::string titleOfJobTable(std::string_view pattern) { return pattern == "M#" ? "Aufmaß" : std::string(pattern); }

struct Pass {
    std::string lwziel;
    std::string sichneu;
    double von = 0, bis = 0;
    xb::Date ab;
    std::string kop[5] = {"J", "J", "J", "J", "J"};
};

bool askPass(Pass& p) {
    DialogState& d = g<DialogState>();
    d.wnr = "H3100";
    d.esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Sicherungslaufwerk");
    gl.get(8, 35, ui::anchor(p.lwziel, "lwziel"), "!").withValid([&] { return isdrive(p.lwziel); });
    gl.text(9.5, 5, "Pfad");
    gl.get(9.5, 35, ui::anchor(p.sichneu, "sichneu"), std::string(65, 'X'))
        .withPopupAction(folderPopup())
        .withMessage("Zur Ansicht Dateien Button drücken");
    gl.text(11, 5, "Dateien von Auftrag Nr.");
    gl.get(11, 35, ui::anchor(p.von, "datei1"), "99999");
    gl.text(12.5, 5, "bis Auftrag Nr.");
    gl.get(12.5, 35, ui::anchor(p.bis, "datei2"), "99999");
    gl.text(14, 5, "ab");
    gl.get(14, 35, ui::anchor(p.ab, "sdatum1"));
    gl.text(15.5, 5, "Welche Dateien sollen kopiert werden:");
    static const char* names[] = {"vkop", "akop", "rkop", "lkop", "gkop"};
    for (int k = 0; k < 5; ++k) {
        gl.text(17 + k * 1.5, 5, kBackedUpKinds[k].prompt);
        gl.get(17 + k * 1.5, 35, ui::anchor(p.kop[k], names[k]), "!").withValid(oneOf(p.kop[k], "JN"));
    }
    frameButtons(gl);
    return ReadGui(gl, "Sicherung von Auftragsdateien") && !d.esca;
}

// The job numbers of a job master table (the live one or the archive's) in the range,
// deleted ones left out, changed on or after `ab` when a date is given, ascending.
std::vector<long> jobsIn(const std::string& table, long von, long bis, xb::Date ab) {
    std::vector<long> out;
    std::unique_ptr<dbf::Table> t;
    try {
        t = dbf::Table::tryOpen(os::native(table + ".dbf"), dbf::OpenMode::ReadOnly);
    } catch (const std::exception&) {
        return out;
    }
    if (!t) return out;
    const int vorgang = t->fieldIndex("VORGANG");
    const int update = t->fieldIndex("UPDATE");
    if (vorgang < 0) return out;
    std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
    for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
        if (!t->readRecord(r, rec.data()) || dbf::Table::isDeleted(rec.data())) continue;
        const long n = static_cast<long>(t->getField(rec.data(), vorgang).number());
        if (n < von || n > bis) continue;
        if (!ab.empty() && (update < 0 || t->getField(rec.data(), update).date() < ab)) continue;
        out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The jobs of the range that only the archive holds: their tables lie in the archive's
// tree, which this backup does not carry.
std::vector<long> archivedOnly(const std::vector<long>& live, long von, long bis, xb::Date ab) {
    std::vector<long> out;
    for (long job : jobsIn(netpath("AVORDAT", g<Folders>().avstammpfad), von, bis, ab))
        if (!std::binary_search(live.begin(), live.end(), job)) out.push_back(job);
    return out;
}

// The jobs of the range that the date leaves out: on file, last changed before it.
std::vector<long> changedBefore(const std::vector<long>& taken, long von, long bis, xb::Date ab) {
    std::vector<long> out;
    if (ab.empty()) return out;
    for (long job : jobsIn(netpath("VORDAT", g<Folders>().stpfad), von, bis, xb::Date()))
        if (!std::binary_search(taken.begin(), taken.end(), job)) out.push_back(job);
    return out;
}

// Whether the archive's tree is one to look in: set, and reached from this workstation
// (not a network name none of its drives leads to, which holds no job it could tell).
bool archiveHere() {
    const std::string& archpfad = g<Folders>().archpfad;
    return !archpfad.empty() && !ordnerHier(archpfad).pfad.empty();
}

// Whether a table of a switched-on kind of `job` lies in the archive's tree (archiveHere):
// a job archived with its master record kept is on file, its documents are not here.
bool archivedTables(long job, const Pass& p, const ArchiveFolders& archive) {
    for (const JobBackupTable& t : jobBackupTables()) {
        if (t.kind >= 0 && p.kop[t.kind] != "J") continue;
        const std::string letter = t.pattern.substr(0, t.pattern.find('#'));
        const std::string folder = archive.ofKind(letter);
        if (!folder.empty() && dbf::fileExists(os::native(folder + letter + std::to_string(job) + ".dbf"))) return true;
    }
    return false;
}

// The lines that name jobs left out and why: the first twelve numbers, and how many
// more.
void leftOut(std::vector<std::string>& lines, const std::string& why, std::vector<long> jobs) {
    if (jobs.empty()) return;
    std::vector<std::string> names;
    for (std::size_t n = 0; n < jobs.size() && n < 12; ++n) names.push_back(std::to_string(jobs[n]));
    if (jobs.size() > 12) names.push_back("und " + std::to_string(jobs.size() - 12) + " weitere");
    for (std::string& l : contentLines(why + ", nicht gesichert: Auftrag ", names)) lines.push_back(std::move(l));
}

// One pass: the tables copied, then what it did said.
void runPass(const Pass& p) {
    const auto target = prepareBackupFolder(p.lwziel, p.sichneu);
    if (!target) return;
    const BackupMark running("Auftragsdateisicherung");
    long von = static_cast<long>(p.von), bis = p.bis == 0 ? 99999 : static_cast<long>(p.bis);
    if (von > bis) std::swap(von, bis);
    const bool anyKind = std::any_of(std::begin(p.kop), std::end(p.kop), [](const std::string& k) { return k == "J"; });
    int copied = 0;
    std::uint32_t records = 0;
    std::vector<std::string> skipped, held;
    std::vector<std::string> kept;  // the set's files of the job tables not written, an older copy staying
    std::vector<long> archived, withoutTables;
    const ArchiveFolders archive = ArchiveFolders::current();
    const bool lookInArchive = anyKind && archiveHere();
    const dbf::SyncsOff batch;
    const std::vector<long> jobs = jobsIn(netpath("VORDAT", g<Folders>().stpfad), von, bis, p.ab);
    for (const JobBackupTable& t : jobBackupTables()) {
        if (t.kind >= 0 ? p.kop[t.kind] == "J" : anyKind) held.push_back(t.title);
    }
    for (long job : jobs) {
        bool found = false;
        for (const JobBackupTable& t : jobBackupTables()) {
            if (t.kind >= 0 ? p.kop[t.kind] != "J" : !anyKind) continue;
            const std::string name = t.pattern.substr(0, t.pattern.find('#')) + std::to_string(job);
            const CopyOutcome c = copyIntoSet(name, t.folder, *target);
            if (!c.present) continue;
            found = true;
            if (!c.skipped.empty()) {
                skipped.push_back(name + ": " + c.skipped);
                for (std::string& file : setFilesOfTable(name)) kept.push_back(std::move(file));
                continue;
            }
            ++copied;
            records += c.records;
        }
        if (lookInArchive && archivedTables(job, p, archive)) archived.push_back(job);
        else if (!found) withoutTables.push_back(job);
    }
    dbf::workspace().select(1);
    std::vector<std::string> nearLimits;
    try {
        nearLimits = sealSet(*target, "Auftragsdateien", kept);
    } catch (const std::exception& e) {
        skipped.push_back(e.what());
    }
    std::vector<std::string> lines{std::to_string(copied) + " Auftragsdateien mit " + std::to_string(records) +
                                   " Sätzen gesichert nach " + backupFolderName(p.lwziel, p.sichneu)};
    for (std::string& l : contentLines("Gesichert: ", held)) lines.push_back(std::move(l));
    lines.push_back("der Aufträge " + std::to_string(von) + " bis " + std::to_string(bis) + " (" +
                    std::to_string(jobs.size()) + " Aufträge)");
    for (long job : archivedOnly(jobs, von, bis, p.ab)) archived.push_back(job);
    std::sort(archived.begin(), archived.end());
    leftOut(lines, "Im Archiv", archived);
    leftOut(lines, anyKind ? "Ohne Auftragsdatei der gewählten Arten" : "Keine Dateiart gewählt", withoutTables);
    leftOut(lines, "Vor dem " + xb::dtoc(p.ab, true) + " zuletzt geändert", changedBefore(jobs, von, bis, p.ab));
    if (skipped.empty()) lines.push_back("Alle Sicherungen durchgeführt");
    else lines.push_back("Nicht gesichert:");
    lines.insert(lines.end(), skipped.begin(), skipped.end());  // every one: the window pages
    lines.insert(lines.end(), nearLimits.begin(), nearLimits.end());
    tell("H3103", lines);
}

}  // namespace

const std::vector<JobBackupTable>& jobBackupTables() {
    static const std::vector<JobBackupTable> tables = [] {
        std::vector<JobBackupTable> out;
        for (const TableDef& def : catalogue()) {
            if (def.kept != Kept::Jobs) continue;
            JobBackupTable t{std::string(def.name), std::string(def.folder), titleOfJobTable(def.name), -1};
            for (int k = 0; k < 5; ++k)
                if (def.folder == kBackedUpKinds[k].folder && def.name == std::string(kBackedUpKinds[k].letter) + "#") {
                    t.kind = k;
                    t.title = kBackedUpKinds[k].prompt;
                }
            out.push_back(t);
        }
        // In the order of the dialog's switches, the tables without one behind.
        std::stable_sort(out.begin(), out.end(), [](const JobBackupTable& a, const JobBackupTable& b) {
            return (a.kind < 0 ? 99 : a.kind) < (b.kind < 0 ? 99 : b.kind);
        });
        return out;
    }();
    return tables;
}

void aufsich() {
    Workstation& w = g<Workstation>();
    DialogState& d = g<DialogState>();
    w.w_rahmtext1 = "Sichern von Vorgangsdateien im Dialog auf einen Datenträger";
    w.w_rahmtext2.clear();
    Pass p;
    p.lwziel = xb::upper(xb::alltrim(g<FirmSettings>().dlwdf)).substr(0, 1);
    for (std::string antwort = "J"; antwort == "J";) {
        p.von = p.bis = 0;
        p.ab = xb::Date();
        p.sichneu = xb::padr(g<Folders>().sichpfad, 65);
        if (!askPass(p)) {
            d.esca = true;
            break;
        }
        runPass(p);
        d.wnr = "H3102";
        d.esca = false;
        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, "Noch eine Datensicherung J/N");
        gl.get(10, 40, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
        frameButtons(gl);
        if (!ReadGui(gl, "Datensicherung") || d.esca) {
            d.esca = true;
            break;
        }
    }
    chdir(g<Session>().exepfad);
}

}  // namespace veq
