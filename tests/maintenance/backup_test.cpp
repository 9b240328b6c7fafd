// The master backup and restore on installations made by code: the target folders
// refused, the manifest checked before anything changes, the append keeping the
// backup's record of a key, and a restore killed at any write leaving each table
// old or new.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <set>

#include "dbf/filelock.h"
#include "finance/restoredhandovers.h"
#include "finance/ruecksicherungsprotokoll.h"
#include "support/catalogue_tables.h"
#include "dbf/limits.h"
#include "dbf/table.h"
#include "data/backupmark.h"
#include "data/runningprograms.h"
#include "dbf/tablechange.h"
#include "data/workstation.h"
#include "maintenance/archivetree.h"
#include "maintenance/aufsich.h"
#include "maintenance/backuptarget.h"
#include "maintenance/rekopart.h"
#include "maintenance/stamacop.h"
#include "file_hashes.h"
#include "reorg_fixture.h"
#include "os/drivemap.h"
#include "os/error.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/printoptions.h"
#include "maintenance/backupset.h"
#include "maintenance/masterset.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/mounted.h"
#include "support/orderwalks.h"
#include "support/pdftext.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

class BackupTest : public ReorgTest {
protected:
    BackupTest() { g<FirmSettings>().dlwdf = "C"; }

    fs::path setFolder() const { return inst.root() / "VEQ" / "SICH"; }

    void backUp() {
        script.dialog("H3110").press("OK");
        script.message("H3111");
        stamacop();
        dbf::workspace().closeAll();
    }
    // The restore with one answer per table of the set, in its order; the rest "N".
    void restore(const std::map<std::string, std::string>& answers, std::vector<std::string> tables) {
        script.dialog("H3120").type("antwort", "J").press("OK");
        script.dialog("H3121").press("OK");
        for (const auto& t : tables) {
            auto it = answers.find(t);
            script.dialog("H3122").type("antwort", it == answers.end() ? "N" : it->second).press("OK");
        }
        script.message("H3123");
        script.tolerateMessages("H3123");  // each table not restored is named, page after page
        rekopart();
        dbf::workspace().closeAll();
    }
    // The tables of the set in the order the restore asks for them, by their set names.
    std::vector<std::string> setTables() const {
        std::vector<std::string> out;
        for (const MasterTable& entry : masterTables())
            for (const MasterTable& t : tablesOf(entry, setFolder().string()))
                if (fs::exists(setFolder() / (t.setName + ".DBF"))) out.push_back(t.setName);
        return out;
    }
    // The hash of every table, memo and index file of the live folders.
    std::map<std::string, std::string> liveFiles() const { return testsupport::tableFileHashes(inst.root() / "VEQ", "SICH"); }
    // The live customers emptied, with their index files.
    static void emptyCustomers() {
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(tablePath("PERSDAT", "stpfad"), "PERSDAT", dbf::OpenMode::Exclusive));
        for (const std::string& file : openIndexFiles(*findTable("PERSDAT"), "PERSDAT"))
            a.addIndex(os::native(netpath(file, folderOf("stpfad")) + ".ntx"));
        a.zap();
        a.close();
    }
    // The live customers 7, 8 and 9: one record more than the set holds, under other keys.
    static void liveCustomers() {
        emptyCustomers();
        append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("7")}, {"KURZNAME", xb::Value("LIVE")}},
                                     {{"PERSNR", xb::Value("8")}, {"KURZNAME", xb::Value("LIVE2")}},
                                     {{"PERSNR", xb::Value("9")}, {"KURZNAME", xb::Value("LIVE3")}}});
    }
    // The restore with `answers` in a process of its own, killed at its `n`th write of the
    // engine; answers whether it ran through.
    bool restoreKilledAt(int n, const std::map<std::string, std::string>& answers,
                         const std::vector<std::string>& tables) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            static int left;
            left = n;
            dbf::testing::beforeWrite = [] {
                if (--left == 0) ::kill(::getpid(), SIGKILL);
            };
            restore(answers, tables);
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        dbf::workspace().closeAll();
        return !WIFSIGNALED(status);
    }
    // The customers' table as a menu opens it, with its indexes, every order walked
    // whole; a word of damage fails the test where it is said.
    void opensWhole(int n) {
        const std::size_t seen = script.record().size();
        EXPECT_TRUE(testsupport::walksWhole(testsupport::walkedOrders("PERSDAT", "stpfad"))) << "killed at write " << n;
        for (std::size_t i = seen; i < script.record().size(); ++i)
            for (const std::string& line : script.record()[i].lines)
                EXPECT_EQ(line.find("beschädigt"), std::string::npos) << "killed at write " << n << ": " << line;
        expectIndexesAgree("PERSDAT", "stpfad");
    }
    // The work files of this program left in the customers' folder.
    static std::vector<std::string> workFilesLeft() {
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(os::native(folderOf("stpfad"))))
            if (dbf::isOwnWorkFile(e.path().string())) left.push_back(e.path().filename().string());
        return left;
    }
    static std::vector<std::string> customers() {
        std::vector<std::string> out;
        for (const auto& r : records("PERSDAT", "stpfad"))
            if (r.at("*").empty()) out.push_back(r.at("PERSNR") + " " + r.at("KURZNAME"));
        return out;
    }
};

// Every table of the catalogue that the program keeps for the office is in one of the
// two backups, under a name of its own in the master set; every other one is of a kind
// that needs none, and is that kind.
TEST_F(BackupTest, EveryTableTheProgramKeepsIsInOneBackup) {
    std::set<std::string> setNames;
    for (const MasterTable& t : masterTables()) EXPECT_TRUE(setNames.insert(t.setName).second) << t.setName;
    const auto inMasters = [](const TableDef& def) {
        return std::count_if(masterTables().begin(), masterTables().end(), [&](const MasterTable& t) {
            return t.name == def.name && t.folder == def.folder && t.article == (def.kept == Kept::Articles);
        });
    };
    const auto inJobs = [](const TableDef& def) {
        return std::count_if(jobBackupTables().begin(), jobBackupTables().end(),
                             [&](const JobBackupTable& t) { return t.pattern == def.name && t.folder == def.folder; });
    };
    for (const TableDef& def : catalogue()) {
        SCOPED_TRACE(std::string(def.name) + " in " + std::string(def.folder));
        switch (def.kept) {
        case Kept::Masters:
        case Kept::Articles:
            EXPECT_EQ(inMasters(def), 1);
            EXPECT_EQ(inJobs(def), 0);
            break;
        case Kept::Jobs:
            EXPECT_EQ(inJobs(def), 1);
            EXPECT_EQ(inMasters(def), 0);
            break;
        case Kept::WorkTable: EXPECT_TRUE(def.workTable); break;
        case Kept::Elsewhere: EXPECT_TRUE(def.layout.empty()); break;
        case Kept::Workstation: EXPECT_TRUE(def.folder == "alpfad" || def.folder == "localpfad"); break;
        case Kept::Archive: EXPECT_TRUE(def.folder == "archpfad" || def.folder == "avstammpfad"); break;
        case Kept::Transfer: EXPECT_TRUE(def.folder.empty()); break;
        }
        if (def.kept != Kept::Masters && def.kept != Kept::Articles) {
            EXPECT_EQ(inMasters(def), 0);
        }
    }
    // The tables the office's month writes, and the counters' tables.
    for (const auto& [name, folder] : std::vector<std::pair<std::string, std::string>>{
             {"FORD", "faktpfad"}, {"DEBIT", "faktpfad"}, {"TEILZAHL", "veqpfad"}, {"BVUMSATZ", "veqpfad"},
             {"BESTELL", "veqpfad"}, {"BESTELL", "stpfad"}, {"BESTELLS", "stpfad"}, {"FIKONST9", "stpfad"},
             {"FIKONST1", "stpfad"}, {"DATEVFIK", "faktpfad"}})
        EXPECT_EQ(findTable(name, folder)->kept, Kept::Masters) << name << " in " << folder;
    EXPECT_EQ(findTable("M1")->kept, Kept::Jobs);
}

// Every table of the master set is in one class of what its restore makes of the records
// it was given since the set: its rows kept, its counters kept, as the set holds it (and
// named in the restore's summary), or made afresh by the runs that use it. A table the
// catalogue adds has no class until it is given one. The tables of what a customer, the
// accountant or a supplier holds papers of keep their rows: the receivables and bookings,
// the cash sales, the payments on account, the order registers and each year's order lines.
TEST_F(BackupTest, EveryTableOfTheMasterSetIsClassedForWhatARestoreMakesOfItsRecordsSinceTheSet) {
    for (const MasterTable& t : masterTables()) {
        SCOPED_TRACE(t.name + " in " + t.folder);
        const std::optional<SinceTheSet> since = sinceTheSet(t);
        EXPECT_TRUE(since.has_value()) << "no class of what a restore makes of its records since the set";
        EXPECT_EQ(since == SinceTheSet::Kept, zeilenBehalten(t.name, t.folder));
    }
    const auto table = [](const std::string& name, const std::string& title, const std::string& folder) {
        MasterTable t;
        t.name = name;
        t.title = title;
        t.folder = folder;
        t.setName = name;
        return t;
    };
    const auto of = [&table](const std::string& name, const std::string& folder) {
        return sinceTheSet(table(name, name, folder));
    };
    for (const auto& [name, folder] : std::vector<std::pair<std::string, std::string>>{
             {"FORD", "faktpfad"}, {"DEBIT", "faktpfad"}, {"BVUMSATZ", "veqpfad"}, {"TEILZAHL", "veqpfad"},
             {"BESTELL", "stpfad"}, {"BESTELLS", "stpfad"}, {"BESTELL", "veqpfad"}, {"BESTEL26", "veqpfad"}})
        EXPECT_EQ(of(name, folder), SinceTheSet::Kept) << name << " in " << folder;
    EXPECT_EQ(of("FIKONST1", "stpfad"), SinceTheSet::CountersKept);
    EXPECT_EQ(of("PERSDAT", "stpfad"), SinceTheSet::Replaced);
    EXPECT_EQ(of("DATEV", "faktpfad"), SinceTheSet::MadeAfresh);
    EXPECT_EQ(of("NEU", "stpfad"), std::nullopt);
    // The summary names what stands as the set holds it, each once, and nothing kept.
    std::string said;
    for (const std::string& line : replacedLines(masterTables())) said += line + "\n";
    for (const MasterTable& t : masterTables())
        EXPECT_EQ(said.find(t.title) != std::string::npos, sinceTheSet(t) == SinceTheSet::Replaced) << t.title << "\n" << said;
    EXPECT_EQ(replacedLines({table("BVUMSATZ", "Barverkaufsumsätze", "veqpfad")}), std::vector<std::string>{});
}

TEST_F(BackupTest, TargetsInsideOrAboveALiveFolderAreRefusedWhateverTheirSpelling) {
    fs::create_directory_symlink(inst.root() / "VEQ" / "STAMM", inst.root() / "LINK");
    struct Case {
        std::string drive, folder, formed;
        bool refused;
    };
    for (const Case& c : std::vector<Case>{
             {"C", "\\VEQ\\SICH\\", "C:\\VEQ\\SICH", false},
             {"C", "VEQ\\VEQ\\", "C:\\VEQ\\VEQ", true},           // the main data folder without its backslash
             {"E", "E:\\VEQ\\STAMM", "E:\\VEQ\\STAMM", true},     // another drive on the same folder
             {"C", "\\LINK\\", "C:\\LINK", true},                 // a symbolic link to a live folder
             {"C", "\\VEQ\\", "C:\\VEQ", true},                   // a parent of the live folders
             {"C", "\\VEQ\\VEQ\\ALT\\", "C:\\VEQ\\VEQ\\ALT", true},  // inside one
             {"E", "\\VEQ\\SICHERUNG\\STAMMDATEN\\2024\\XY\\", "E:\\VEQ\\SICHERUNG\\STAMMDATEN\\2024\\XY", false},
         }) {
        const std::string formed = backupFolderName(c.drive, c.folder);
        EXPECT_EQ(formed, c.formed) << c.folder;
        EXPECT_EQ(!targetRefusal(formed).empty(), c.refused) << c.folder;
    }
}

TEST_F(BackupTest, ADamagedSetIsNamedAndNothingLiveChanges) {
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("MEIER")}}});
    backUp();
    ASSERT_TRUE(fs::exists(setFolder() / "SICHINFO.TXT"));
    struct Case {
        std::string what;
        std::function<void()> damage, mend;
        std::string named;
    };
    const fs::path wg = setFolder() / "WG.DBF";
    const std::string wgBytes = testsupport::capture("cat '" + wg.string() + "' | base64 -w0");
    for (const Case& c : std::vector<Case>{
             {"a byte changed",
              [&] {
                  std::fstream f(wg, std::ios::in | std::ios::out | std::ios::binary);
                  f.seekp(40);
                  f.put('\x7f');
              },
              [&] { testsupport::capture("echo " + wgBytes + " | base64 -d > '" + wg.string() + "'"); },
              "Datei WG.DBF ist seit der Sicherung verändert"},
             {"a file missing", [&] { fs::rename(setFolder() / "PERSDAT.DBF", inst.root() / "P.DBF"); },
              [&] { fs::rename(inst.root() / "P.DBF", setFolder() / "PERSDAT.DBF"); },
              "Datei PERSDAT.DBF fehlt in der Sicherung"},
             {"a file added", [&] { fs::copy_file(wg, setFolder() / "FREMD.DBF"); },
              [&] { fs::remove(setFolder() / "FREMD.DBF"); }, "Datei FREMD.DBF gehört nicht zur Sicherung"},
         }) {
        c.damage();
        const auto before = liveFiles();
        script.dialog("H3120").type("antwort", "J").press("OK");
        script.dialog("H3121").press("OK");
        auto& refused = script.message("H3121");
        {
                rekopart();
        }
        dbf::workspace().closeAll();
        ASSERT_TRUE(script.done()) << c.what;
        const auto& lines = refused.lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.named), lines.end()) << c.what;
        EXPECT_EQ(liveFiles(), before) << c.what;
        c.mend();
    }
}

TEST_F(BackupTest, AnAppendKeepsTheLiveKeysAndTakesTheBackupsRecordOfAKeyBoth) {
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("2")}, {"KURZNAME", xb::Value("ZWEI-SICHERUNG")}},
                                 {{"PERSNR", xb::Value("3")}, {"KURZNAME", xb::Value("DREI")}}});
    backUp();
    // The live table now: 1 and 2, and an older 3 that the restore must not bring back twice.
    emptyCustomers();
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("EINS")}},
                                 {{"PERSNR", xb::Value("2")}, {"KURZNAME", xb::Value("ZWEI-LIVE")}}});
    restore({{"PERSDAT", "A"}}, setTables());
    ASSERT_TRUE(script.done());
    EXPECT_EQ(customers(), (std::vector<std::string>{"1 EINS", "2 ZWEI-SICHERUNG", "3 DREI"}));
    expectIndexesAgree("PERSDAT", "stpfad");
}

// The office's group writes the shared tables (0660): a table restored from the backup
// under the usual umask keeps the rights of the live files it replaces, its indexes too.
TEST_F(BackupTest, ARestoredTableKeepsTheRightsOfTheLiveFilesItReplaces) {
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("2")}, {"KURZNAME", xb::Value("ZWEI")}}});
    backUp();
    const testsupport::ScopedUmask mask(022);
    std::vector<fs::path> files = {tablePath("PERSDAT", "stpfad")};
    for (const std::string& index : openIndexFiles(*findTable("PERSDAT"), "PERSDAT"))
        files.push_back(os::native(netpath(index, folderOf("stpfad")) + ".ntx"));
    for (const fs::path& f : files) fs::permissions(f, fs::perms(0660));
    restore({{"PERSDAT", "J"}}, setTables());
    ASSERT_TRUE(script.done());
    EXPECT_EQ(customers(), std::vector<std::string>{"2 ZWEI"});
    for (const fs::path& f : files) EXPECT_EQ(testsupport::permissionsOf(f.string()), 0660u) << f;
}

// The tables of customers and suppliers (the portals' passwords) only the office's group
// reads (0660): their backup under the usual umask is read by that group only, the first
// one and one made over an older backup that everybody reads.
TEST_F(BackupTest, TheBackupOfATableOnlyItsGroupReadsIsReadByNoOneElse) {
    const testsupport::ScopedUmask mask(022);
    std::vector<std::pair<fs::path, fs::path>> tables;  // live, backup
    for (const MasterTable& t : masterTables()) {
        if (t.name != "PERSDAT" && t.name != "LIEFDAT") continue;
        const fs::path live = tablePath(t.name, t.folder);
        ASSERT_TRUE(fs::exists(live)) << live;
        fs::permissions(live, fs::perms(0660));
        tables.emplace_back(live, setFolder() / (t.setName + ".DBF"));
    }
    ASSERT_EQ(tables.size(), 2u);
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "over an older backup everybody reads" : "the first backup");
        for (const auto& [live, copy] : tables) {
            if (older) fs::permissions(copy, fs::perms(0644));
            else fs::remove(copy);
        }
        backUp();
        for (const auto& [live, copy] : tables) {
            ASSERT_TRUE(fs::exists(copy)) << copy;
            EXPECT_EQ(testsupport::permissionsOf(copy.string()), 0660u) << copy;
        }
    }
}

// A colleague's program at work on the installation, a customer saved there: the restore
// names his workstation and changes nothing while he works. Left with ESC, nothing is
// restored and his customer stays; waited for, it runs once he has left. While a restore
// runs, a start ends, naming the restore's workstation, and holds no place among the
// programs that run.
TEST_F(BackupTest, ARestoreNeverRunsBesideAColleaguesProgram) {
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("SICHERUNG")}}});
    backUp();
    const std::vector<std::string> tables = setTables();
    const std::string station = "Arbeitsplatz " + (os::computerName().empty() ? std::string("?") : os::computerName());
    auto colleague = std::make_unique<OtherWorkstation>([] {
        if (!programAtWork()) return false;
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        if (!a.open(tablePath("PERSDAT", "stpfad"), "PERSDAT")) return false;
        for (const std::string& file : openIndexFiles(*findTable("PERSDAT"), "PERSDAT"))
            a.addIndex(os::native(netpath(file, folderOf("stpfad")) + ".ntx"));
        {
            const dbf::TableChange change(a);
            if (!a.appendBlank()) return false;
            a.fieldPut("PERSNR", xb::Value("2"));
            a.fieldPut("KURZNAME", xb::Value("KOLLEGE"));
        }
        a.unlock();
        return true;
    });
    ASSERT_TRUE(colleague->held());
    const auto before = liveFiles();
    const std::vector<std::string> saved = customers();
    EXPECT_EQ(saved, (std::vector<std::string>{"1 SICHERUNG", "2 KOLLEGE"}));

    script.dialog("H3120").type("antwort", "J").press("OK");
    script.dialog("H3121").press("OK");
    auto& named = script.message("H3121").answer(false);
    auto& nothing = script.message("H3121");
    rekopart();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done());
    const std::vector<std::string>& said = named.lines();
    EXPECT_NE(std::find(said.begin(), said.end(), "Das Programm läuft noch an anderen Arbeitsplätzen:"), said.end())
        << ::testing::PrintToString(said);
    EXPECT_NE(std::find(named.lines().begin(), named.lines().end(), "  " + station), named.lines().end())
        << ::testing::PrintToString(named.lines());
    EXPECT_EQ(nothing.lines().back(), "Es wurde nichts zurückgesichert.");
    EXPECT_EQ(customers(), saved) << "the colleague's customer stays";
    EXPECT_EQ(liveFiles(), before);

    // Waited for: the colleague leaves while the message stands, and the restore runs.
    script.dialog("H3120").type("antwort", "J").press("OK");
    script.dialog("H3121").press("OK");
    script.message("H3121").check([&] { colleague.reset(); }).answer(true);
    for (const auto& t : tables) script.dialog("H3122").type("antwort", t == "PERSDAT" ? "J" : "N").press("OK");
    script.message("H3123");
    script.tolerateMessages("H3123");
    rekopart();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(customers(), (std::vector<std::string>{"1 SICHERUNG"}));

    // A start while a restore runs: refused, its place let go again.
    const RestoreAlone restoring;
    ASSERT_TRUE(restoring.held());
    g<DialogState>().wnr = "H0001";
    OtherWorkstation starting([this, station] {
        auto& told = script.message("H0001");
        const bool started = programAtWork();
        return !started && script.done() &&
               told.lines().at(1) == "An " + station + " läuft eine Rücksicherung der Stammdateien." &&
               otherPrograms() == std::vector<std::string>{};
    });
    EXPECT_TRUE(starting.held()) << "the start ends, holding no place";
    EXPECT_EQ(otherPrograms(), std::vector<std::string>{});
    OtherWorkstation secondRestore([station] {
        const RestoreAlone second;
        return !second.held() && second.holder() == station;
    });
    EXPECT_TRUE(secondRestore.held()) << "a second restore is refused, naming the first's workstation";
}

// The file of the running programs where the restore can't read it (a fifo, a folder or a
// link at its name, which no start takes a slot through): the colleagues' slots are unseen, so the restore changes
// nothing and says why, as it does while a colleague is seen at work.
TEST_F(BackupTest, ARestoreThatCantSeeTheRunningProgramsChangesNothing) {
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("SICHERUNG")}}});
    backUp();
    const fs::path programs = fs::path(os::native(folderOf("stpfad"))) / "VEQLAUF.LCK";
    const fs::path aside = programs.string() + ".weg";
    const struct {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"a fifo", [&] { ASSERT_EQ(::mkfifo(programs.c_str(), 0660), 0); }},
        {"a folder", [&] { fs::create_directory(programs); }},
        {"a link to a fifo",
         [&] {
             ASSERT_EQ(::mkfifo(aside.c_str(), 0660), 0);
             fs::create_symlink(aside, programs);
         }},
        {"a link to the colleague's file", [&] { fs::create_symlink(programs.string() + ".alt", programs); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(programs);
        fs::remove_all(aside);
        auto colleague = std::make_unique<OtherWorkstation>([] { return programAtWork(); });
        ASSERT_TRUE(colleague->held());
        // The colleague's file moved away, his slot held in it; the plant at its name.
        fs::rename(programs, fs::path(programs.string() + ".alt"));
        c.plant();
        const auto before = liveFiles();
        script.dialog("H3120").type("antwort", "J").press("OK");
        script.dialog("H3121").press("OK");
        auto& unseen = script.message("H3121");
        rekopart();
        dbf::workspace().closeAll();
        ASSERT_TRUE(script.done());
        EXPECT_EQ(unseen.lines().back(), "Es wurde nichts zurückgesichert.") << ::testing::PrintToString(unseen.lines());
        EXPECT_EQ(liveFiles(), before);
        colleague.reset();
        fs::remove_all(programs);
        fs::remove_all(aside);
        fs::remove(fs::path(programs.string() + ".alt"));
    }
}

TEST_F(BackupTest, TheAnswerNInTheFirstDialogEndsTheRestore) {
    backUp();
    const auto before = liveFiles();
    script.dialog("H3120").type("antwort", "N").press("OK");
    rekopart();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(liveFiles(), before);
}

// The job-file backup by range and date: the jobs on file in the range (either way
// round, 0 as the end meaning all), changed on or after the "ab" date when one is given.
TEST_F(BackupTest, TheJobBackupTakesTheRangeInEitherOrderAndTheAbDate) {
    const xb::Date old = xb::Date::fromYmd(2026, 1, 10), recent = xb::Date::fromYmd(2026, 11, 5);
    append("VORDAT", "stpfad", {{{"VORGANG", xb::Value(10, 0)}, {"UPDATE", xb::Value(old)}},
                                {{"VORGANG", xb::Value(20, 0)}, {"UPDATE", xb::Value(recent)}},
                                {{"VORGANG", xb::Value(30, 0)}, {"UPDATE", xb::Value(recent)}},
                                {{"VORGANG", xb::Value(99999, 0)}, {"UPDATE", xb::Value(old)}}},
           {false, false, true, false});
    const dbf::Structure doc{{"APOS", 'N', 5, 0}, {"TEXT", 'C', 20, 0}};
    for (const auto& [name, var] : std::vector<std::pair<std::string, std::string>>{
             {"V10", "vorpfad"}, {"V20", "vorpfad"}, {"A20", "angpfad"}, {"V30", "vorpfad"}, {"V40", "vorpfad"},
             {"V99999", "vorpfad"}}) {
        fs::create_directories(fs::path(tablePath(name, var)).parent_path());
        dbf::Table::create(tablePath(name, var), doc);
    }
    struct Case {
        std::string von, bis, ab;
        std::vector<std::string> copied;
    };
    for (const Case& c : std::vector<Case>{
             // deleted job 30 and job 40 without a record left out; the last job number taken
             {"0", "0", "", {"A20.DBF", "V10.DBF", "V20.DBF", "V99999.DBF"}},
             {"25", "15", "", {"A20.DBF", "V20.DBF"}},
             {"0", "0", xb::dtoc(xb::Date::fromYmd(2026, 6, 1), false), {"A20.DBF", "V20.DBF"}},
         }) {
        fs::remove_all(setFolder());
        fs::create_directories(setFolder());
        script.dialog("H3100").type("datei1", c.von).type("datei2", c.bis).type("sdatum1", c.ab).press("OK");
        script.message("H3103");
        script.dialog("H3102").type("antwort", "N").press("OK");
        aufsich();
        dbf::workspace().closeAll();
        ASSERT_TRUE(script.done()) << c.von << "-" << c.bis << " " << c.ab;
        std::vector<std::string> copied;
        for (const auto& e : fs::directory_iterator(setFolder()))
            if (e.path().extension() == ".DBF") copied.push_back(e.path().filename().string());
        std::sort(copied.begin(), copied.end());
        EXPECT_EQ(copied, c.copied) << c.von << "-" << c.bis << " " << c.ab;
        const auto manifest = readManifest(setFolder().string());
        ASSERT_TRUE(manifest);
        EXPECT_EQ(manifest->files.size(), c.copied.size());
        EXPECT_TRUE(setFaults(setFolder().string(), *manifest).empty());
    }
}

// The job backup takes a job's measurements with its documents, and names the jobs of
// its range that only the archive holds.
TEST_F(BackupTest, TheJobBackupTakesTheMeasurementsAndNamesTheArchivedJobs) {
    append("VORDAT", "stpfad", {{{"VORGANG", xb::Value(10, 0)}}});
    ASSERT_TRUE(fs::exists(tablePath("AVORDAT", "avstammpfad")));
    append("AVORDAT", "avstammpfad", {{{"VORGANG", xb::Value(7, 0)}}, {{"VORGANG", xb::Value(10, 0)}},
                                      {{"VORGANG", xb::Value(12, 0)}}, {{"VORGANG", xb::Value(70, 0)}}});
    const dbf::Structure doc{{"APOS", 'N', 5, 0}, {"TEXT", 'C', 20, 0}};
    for (const auto& [name, var] : std::vector<std::pair<std::string, std::string>>{{"V10", "vorpfad"}, {"M10", "masspfad"}}) {
        fs::create_directories(fs::path(tablePath(name, var)).parent_path());
        dbf::Table::create(tablePath(name, var), doc);
    }
    fs::remove_all(setFolder());
    fs::create_directories(setFolder());
    script.dialog("H3100").type("datei1", "1").type("datei2", "50").press("OK");
    auto& said = script.message("H3103");
    script.dialog("H3102").type("antwort", "N").press("OK");
    aufsich();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done());
    EXPECT_TRUE(fs::exists(setFolder() / "V10.DBF"));
    EXPECT_TRUE(fs::exists(setFolder() / "M10.DBF"));
    const auto& lines = said.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Im Archiv, nicht gesichert: Auftrag 7, 12"), lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Gesichert: Vorgang, Angebot, Rechnung, LVZ, Gutschrift, Aufmaß"),
              lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_EQ(lines.back(), "Alle Sicherungen durchgeführt");
}

// The archive saved under a network name none of this workstation's drives leads to: the
// job backup copies the job's tables, seals its set and says all was backed up; the
// archive it can't look at holds no job it could name.
TEST_F(BackupTest, AnArchiveOnAShareThisWorkstationDoesNotReachEndsNoJobBackup) {
    append("VORDAT", "stpfad", {{{"VORGANG", xb::Value(10, 0)}}});
    fs::create_directories(fs::path(tablePath("V10", "vorpfad")).parent_path());
    dbf::Table::create(tablePath("V10", "vorpfad"), {{"APOS", 'N', 5, 0}});
    os::DriveMap map = os::drives();
    map.mapNetwork((inst.root() / "share").string(), "\\\\SERVER\\VEQ");
    os::setDrives(map);
    g<Folders>().archpfad = "\\\\NAS\\ARCHIV\\";
    ASSERT_THROW(os::native(g<Folders>().archpfad), os::Error) << "a share this workstation maps";
    fs::remove_all(setFolder());
    fs::create_directories(setFolder());
    script.dialog("H3100").type("datei1", "1").type("datei2", "50").press("OK");
    auto& said = script.message("H3103");
    script.dialog("H3102").type("antwort", "N").press("OK");
    EXPECT_NO_THROW(aufsich());
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(said.lines().back(), "Alle Sicherungen durchgeführt") << ::testing::PrintToString(said.lines());
    const auto manifest = readManifest(setFolder().string());
    ASSERT_TRUE(manifest);
    EXPECT_TRUE(setFaults(setFolder().string(), *manifest).empty());
    EXPECT_EQ(keptCopyWritten(*manifest, "V10.DBF"), "");
}

// A job table another workstation holds is left out of the next job backup into the same
// set: its older copy stays there, under the time of the backup that wrote it, and the
// job's other tables have the new set's.
TEST_F(BackupTest, AJobTableHeldElsewhereKeepsItsOlderCopyUnderItsOwnTime) {
    append("VORDAT", "stpfad", {{{"VORGANG", xb::Value(10, 0)}}});
    for (const auto& [name, var] : std::vector<std::pair<std::string, std::string>>{{"V10", "vorpfad"}, {"R10", "recpfad"}}) {
        fs::create_directories(fs::path(tablePath(name, var)).parent_path());
        dbf::Table::create(tablePath(name, var), {{"APOS", 'N', 5, 0}});
    }
    fs::remove_all(setFolder());
    fs::create_directories(setFolder());
    script.tolerateMessages("H9010");  // the held table's lock, tried
    const auto backUpJobs = [&](bool held) {
        script.dialog("H3100").type("datei1", "1").type("datei2", "50").press("OK");
        if (held) script.dialog("H9010").type("zugriff", "N").key(ui::key::Enter);
        script.message("H3103");
        script.dialog("H3102").type("antwort", "N").press("OK");
        aufsich();
        dbf::workspace().closeAll();
        ASSERT_TRUE(script.done());
    };
    backUpJobs(false);
    const auto first = readManifest(setFolder().string());
    ASSERT_TRUE(first);
    {
        test::OtherWorkstation other(test::OtherWorkstation::opens(tablePath("R10", "recpfad"), dbf::OpenMode::Shared));
        backUpJobs(true);
    }
    const auto second = readManifest(setFolder().string());
    ASSERT_TRUE(second);
    EXPECT_EQ(keptCopyWritten(*second, "R10.DBF"), first->written);
    EXPECT_EQ(keptCopyWritten(*second, "V10.DBF"), "");
    EXPECT_TRUE(setFaults(setFolder().string(), *second).empty());
}

// While a backup copies, the other workstations can tell it runs and which it is; its
// closing message still stands within the run. The master backup says that it holds no
// form files, naming their folder.
TEST_F(BackupTest, ARunningBackupIsKnownToTheOthersAndTheMasterBackupNamesTheFormsItLeaves) {
    const std::string station = os::computerName().empty() ? "?" : os::computerName();
    EXPECT_TRUE(runningBackups().empty());
    std::vector<std::string> during;
    script.dialog("H3110").press("OK");
    auto& said = script.message("H3111").check([&during] { during = runningBackups(); });
    stamacop();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(during, std::vector<std::string>{"Stammdatensicherung an Arbeitsplatz " + station});
    EXPECT_TRUE(runningBackups().empty()) << "let go at its end";
    const std::string forms = "Ohne die Formulare in " + g<PrintOptions>().rrwpfad + " (auch geänderte): den Ordner selbst sichern";
    EXPECT_NE(std::find(said.lines().begin(), said.lines().end(), forms), said.lines().end())
        << ::testing::PrintToString(said.lines());

    append("VORDAT", "stpfad", {{{"VORGANG", xb::Value(10, 0)}}});
    fs::remove_all(setFolder());
    fs::create_directories(setFolder());
    during.clear();
    script.dialog("H3100").type("datei1", "1").type("datei2", "50").press("OK");
    script.message("H3103").check([&during] { during = runningBackups(); });
    script.dialog("H3102").type("antwort", "N").press("OK");
    aufsich();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(during, std::vector<std::string>{"Auftragsdateisicherung an Arbeitsplatz " + station});
}

// The job backup names every job of its range that it leaves out, and why: archived with
// its master record kept (its documents in the archive's tree), only in the archive,
// without a document of the kinds chosen, or changed before the date asked.
TEST_F(BackupTest, TheJobBackupNamesEveryJobItLeavesOutAndWhy) {
    const xb::Date old = xb::Date::fromYmd(2026, 1, 10), recent = xb::Date::fromYmd(2026, 11, 5);
    append("VORDAT", "stpfad", {{{"VORGANG", xb::Value(10, 0)}, {"UPDATE", xb::Value(recent)}},
                                {{"VORGANG", xb::Value(11, 0)}, {"UPDATE", xb::Value(recent)}},
                                {{"VORGANG", xb::Value(12, 0)}, {"UPDATE", xb::Value(recent)}},
                                {{"VORGANG", xb::Value(13, 0)}, {"UPDATE", xb::Value(old)}}});
    append("AVORDAT", "avstammpfad", {{{"VORGANG", xb::Value(11, 0)}, {"UPDATE", xb::Value(recent)}},
                                      {{"VORGANG", xb::Value(14, 0)}, {"UPDATE", xb::Value(recent)}}});
    const dbf::Structure doc{{"APOS", 'N', 5, 0}, {"TEXT", 'C', 20, 0}};
    const ArchiveFolders archive = ArchiveFolders::current();
    for (const auto& [file, folder] : std::vector<std::pair<std::string, std::string>>{
             {"V10", folderOf("vorpfad")}, {"A11", archive.ang}, {"A14", archive.ang}, {"V13", folderOf("vorpfad")}}) {
        fs::create_directories(os::native(folder));
        dbf::Table::create(os::native(folder + file + ".DBF"), doc);
    }
    fs::remove_all(setFolder());
    fs::create_directories(setFolder());
    script.dialog("H3100").type("datei1", "1").type("datei2", "50").type("sdatum1", xb::dtoc(xb::Date::fromYmd(2026, 6, 1), false))
        .press("OK");
    auto& said = script.message("H3103");
    script.dialog("H3102").type("antwort", "N").press("OK");
    aufsich();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done());
    EXPECT_TRUE(fs::exists(setFolder() / "V10.DBF"));
    EXPECT_FALSE(fs::exists(setFolder() / "V13.DBF"));
    const auto& lines = said.lines();
    for (const std::string& line : {std::string("Im Archiv, nicht gesichert: Auftrag 11, 14"),
                                    std::string("Ohne Auftragsdatei der gewählten Arten, nicht gesichert: Auftrag 12"),
                                    "Vor dem " + xb::dtoc(xb::Date::fromYmd(2026, 6, 1), true) +
                                        " zuletzt geändert, nicht gesichert: Auftrag 13"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << ::testing::PrintToString(lines);
}

// A set whose table counts 95 % of the records a table can hold: sealing it names the
// table for the backup's summary, the other files of the set not.
TEST_F(BackupTest, SealingASetNamesATableNearItsFormatsLimit) {
    fs::create_directories(setFolder());
    dbf::Table::create((setFolder() / "KLEIN.DBF").string(), {{"NAME", 'C', 10, 0}});
    const std::string big = (setFolder() / "GROSS.DBF").string();
    dbf::Table::create(big, {{"NAME", 'C', 10, 0}});
    {
        const auto count = static_cast<std::uint32_t>(dbf::limits::maxRecords / 1000 * 955);
        std::fstream f(big, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4);
        for (int k = 0; k < 4; ++k) f.put(static_cast<char>(count >> (8 * k)));
    }
    EXPECT_EQ(sealSet(setFolder().string(), "Stammdaten", {}),
              std::vector<std::string>{"GROSS.DBF hat 95 % der 4.294.967.294 Sätze einer Tabelle erreicht"});
}

// A copy the set kept from an earlier backup keeps that backup's time in the manifest's
// line of the file, read back as written; a manifest of older sets, without it, stays
// readable and gives each file the set's time.
TEST_F(BackupTest, TheManifestKeepsTheTimeOfACopyKeptFromAnEarlierBackup) {
    fs::create_directories(setFolder());
    dbf::Table::create((setFolder() / "KEPT.DBF").string(), {{"NAME", 'C', 10, 0}});
    dbf::Table::create((setFolder() / "NEW.DBF").string(), {{"NAME", 'C', 10, 0}});
    Manifest m;
    m.kind = "Stammdaten";
    m.written = "02.02.2026 10:00:00";
    writeManifest(setFolder().string(), m, {"KEPT.DBF", "NEW.DBF"}, {{"KEPT.DBF", "01.01.2026 09:00:00"}});
    const std::string text = testsupport::readFile(setFolder() / kManifestName);
    EXPECT_NE(text.find(";01.01.2026 09:00:00\r\n"), std::string::npos) << text;
    auto read = readManifest(setFolder().string());
    ASSERT_TRUE(read);
    EXPECT_EQ(writtenOf(*read, "KEPT.DBF"), "01.01.2026 09:00:00");
    EXPECT_EQ(keptCopyWritten(*read, "kept.dbf"), "01.01.2026 09:00:00");
    EXPECT_EQ(writtenOf(*read, "NEW.DBF"), "02.02.2026 10:00:00");
    EXPECT_EQ(keptCopyWritten(*read, "NEW.DBF"), "");

    writeManifest(setFolder().string(), m, {"KEPT.DBF", "NEW.DBF"});
    const std::string older = testsupport::readFile(setFolder() / kManifestName);
    EXPECT_EQ(older.find("09:00:00"), std::string::npos) << older;
    read = readManifest(setFolder().string());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->files.size(), 2u);
    for (const SetFile& f : read->files) {
        EXPECT_EQ(f.written, "") << f.name;
        EXPECT_EQ(writtenOf(*read, f.name), "02.02.2026 10:00:00") << f.name;
    }
    EXPECT_TRUE(setFaults(setFolder().string(), *read).empty());

    testsupport::writeFile(setFolder() / kManifestName, older.substr(0, older.size() - 2) + ";\r\n");
    EXPECT_THROW(readManifest(setFolder().string()), std::runtime_error) << "an empty time is no time";
}

// Sealing a set with files the backup did not write: each keeps the time of the backup
// that wrote it, its own where the set's manifest had kept one already, the set's time
// where not, and "unbekannt" where the set had no manifest; the files written now have
// the new set's time.
TEST_F(BackupTest, SealingASetKeepsTheTimesOfTheCopiesItDidNotWrite) {
    fs::create_directories(setFolder());
    for (const char* name : {"OLDEST.DBF", "OLDER.DBF", "NOW.DBF"})
        dbf::Table::create((setFolder() / name).string(), {{"NAME", 'C', 10, 0}});
    sealSet(setFolder().string(), "Stammdaten", {"OLDER.DBF"});
    auto first = readManifest(setFolder().string());
    ASSERT_TRUE(first);
    EXPECT_EQ(keptCopyWritten(*first, "OLDER.DBF"), kUnknownBackupTime) << "no manifest before it";
    EXPECT_EQ(keptCopyWritten(*first, "NOW.DBF"), "");

    Manifest m;
    m.kind = "Stammdaten";
    m.written = "02.02.2026 10:00:00";
    writeManifest(setFolder().string(), m, {"OLDEST.DBF", "OLDER.DBF", "NOW.DBF"},
                  {{"OLDEST.DBF", "01.01.2026 09:00:00"}});
    sealSet(setFolder().string(), "Stammdaten", {"oldest.dbf", "OLDER.DBF", "OLDER.DBT"});
    const auto sealed = readManifest(setFolder().string());
    ASSERT_TRUE(sealed);
    EXPECT_EQ(keptCopyWritten(*sealed, "OLDEST.DBF"), "01.01.2026 09:00:00");
    EXPECT_EQ(keptCopyWritten(*sealed, "OLDER.DBF"), "02.02.2026 10:00:00");
    EXPECT_EQ(keptCopyWritten(*sealed, "NOW.DBF"), "");
    EXPECT_EQ(writtenOf(*sealed, "NOW.DBF"), sealed->written);
    EXPECT_EQ(sealed->files.size(), 3u) << "a kept name the set lacks adds nothing";
    EXPECT_TRUE(setFaults(setFolder().string(), *sealed).empty());
}

// The customers' table given a second name after a backup: the next backup reads nothing
// of it, names it with its other name among the tables not backed up, keeps the older
// copy of the set, and backs up every other table as ever.
TEST_F(BackupTest, ATableWithASecondNameIsNamedAndNothingOfItIsCopied) {
    backUp();
    ASSERT_TRUE(script.done());
    const fs::path copy = setFolder() / "PERSDAT.DBF";
    const std::string older = testsupport::readFile(copy);
    const fs::path live = tablePath("PERSDAT", "stpfad"), other = live.parent_path() / "PERSDAT.ALT";
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("2")}, {"KURZNAME", xb::Value("NEU")}}});
    fs::create_hard_link(live, other);
    const std::string liveBefore = testsupport::readFile(live);
    script.dialog("H3110").press("OK");
    script.message("H3111");
    script.tolerateMessages("H3111");
    const std::size_t earlier = script.record().size();
    stamacop();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done());
    std::vector<std::string> lines;
    for (std::size_t i = earlier; i < script.record().size(); ++i)
        if (xb::alltrim(script.record()[i].helpId) == "H3111")
            lines.insert(lines.end(), script.record()[i].lines.begin(), script.record()[i].lines.end());
    const auto told = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("(PERSDAT): ") != std::string::npos;
    });
    ASSERT_NE(told, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_NE(told->find("Die Datei " + os::systemName(live.string()) +
                         " lässt sich nicht öffnen: sie hat einen zweiten Namen (eine harte Verknüpfung), " +
                         os::systemName(other.string())),
              std::string::npos)
        << *told;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Nicht gesichert:"), lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(testsupport::readFile(copy), older) << "the older copy stays";
    EXPECT_EQ(testsupport::readFile(live), liveBefore) << "nothing written into it";
    EXPECT_TRUE(fs::exists(setFolder() / "LIEFDAT.DBF"));
    const auto manifest = readManifest(setFolder().string());
    ASSERT_TRUE(manifest);
    EXPECT_TRUE(setFaults(setFolder().string(), *manifest).empty());
    fs::remove(other);
}

// A full backup disk: the tables that found no room are named, their older copies and
// the manifest that describes them stay, so the set restores as it was.
TEST_F(BackupTest, AFullTargetKeepsTheOlderSetWholeAndSaysWhatWasNotWritten) {
    testsupport::Mounted disk(setFolder().string(), "size=2m");
    if (!disk.ok()) GTEST_SKIP() << "no tmpfs to mount";
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("ALT")}}});
    backUp();
    ASSERT_TRUE(script.done());
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(setFolder()))
        before[e.path().string()] = testsupport::capture("sha256sum < '" + e.path().string() + "'");
    disk.fill();
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("2")}, {"KURZNAME", xb::Value("NEU")}}});
    script.dialog("H3110").press("OK");
    script.message("H3111");
    script.tolerateMessages("H3111");  // every table not written is named, page after page
    const std::size_t earlier = script.record().size();
    stamacop();
    dbf::workspace().closeAll();
    ASSERT_TRUE(script.done());
    std::vector<std::string> lines;
    for (std::size_t i = earlier; i < script.record().size(); ++i)
        if (xb::alltrim(script.record()[i].helpId) == "H3111")
            lines.insert(lines.end(), script.record()[i].lines.begin(), script.record()[i].lines.end());
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("PERSDAT") != std::string::npos; }),
              lines.end())
        << "the customers, not written, are named however many tables go before them: " << ::testing::PrintToString(lines);
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Alle Sicherungen durchgeführt"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Nicht gesichert:"), lines.end()) << ::testing::PrintToString(lines);
    fs::remove(setFolder() / ".fill");
    fs::remove(setFolder() / ".fill2");
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(setFolder()))
        after[e.path().string()] = testsupport::capture("sha256sum < '" + e.path().string() + "'");
    EXPECT_EQ(after, before);
    const auto manifest = readManifest(setFolder().string());
    ASSERT_TRUE(manifest);
    EXPECT_TRUE(setFaults(setFolder().string(), *manifest).empty());
}

// A restore of the customers killed at each of its writes in turn: the table is then
// the old one with its old index files or the backup's with its own, whichever the next
// open finds; the next open, as a menu makes it, takes it with its indexes without a
// word of damage and walks each order over every record, no work file of the killed
// restore stays beside them; and a second run completes.
TEST_F(BackupTest, ARestoreKilledAtAnyWriteLeavesTheTableOldOrNew) {
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("SICHERUNG")}}});
    backUp();
    const std::vector<std::string> tables = setTables();
    const std::vector<std::string> saved = customers();
    liveCustomers();
    const std::vector<std::string> current = customers();
    bool completed = false;
    // The restore after a killed one says what that one left: its journal settled.
    script.tolerateMessages("H3160");
    // Every third write: the copy, the index files built beside and the switch each have
    // several.
    for (int n = 1; n < 600 && !completed; n += 3) {
        completed = restoreKilledAt(n, {{"PERSDAT", "J"}}, tables);
        opensWhole(n);
        const std::vector<std::string> now = customers();
        EXPECT_TRUE(now == saved || now == current) << "killed at write " << n;
        EXPECT_EQ(workFilesLeft(), std::vector<std::string>{}) << "killed at write " << n;
        // Back to the live state for the next run.
        if (now == saved) liveCustomers();
    }
    EXPECT_TRUE(completed);
    restore({{"PERSDAT", "J"}}, tables);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(customers(), saved);
    expectIndexesAgree("PERSDAT", "stpfad");
}

// A customer and his job entered since the set, with a payment on account, then the
// restore of the customers, the job master and the payments killed at any write: once
// what it left is settled (as the next start does), the job is in the job master as it
// stood before the restore, its customer in the customers' master, the payment beside
// them, and their indexes find them.
TEST_F(BackupTest, AJobWhosePaymentARestoreKeepsIsTakenUpAgainWhereverTheRestoreWasKilled) {
    if (!dbf::fileExists(dbf::findFile(tablePath("DEBIT", "faktpfad"))))
        makeCatalogueTable(os::native(folderOf("faktpfad")), "DEBIT", {});
    append("VORDAT", "stpfad", {{{"VORGANG", xb::Value(10000, 0)}, {"KURZNAME", xb::Value("ALT")}}});
    backUp();
    const std::vector<std::string> tables = setTables();
    std::vector<std::string> customersThen = customers();
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("7")}, {"KURZNAME", xb::Value("NEU")}}});
    customersThen.push_back("7 NEU");
    append("VORDAT", "stpfad",
           {{{"VORGANG", xb::Value(10001, 0)}, {"KURZNAME", xb::Value("MEIER")}, {"PERSNR", xb::Value("7")}}});
    append("TEILZAHL", "veqpfad", {{{"VORGANG", xb::Value("10001")}, {"BETRAG", xb::Value(11.9, 2)}}});
    const auto numbered = [](const std::string& name, const std::string& var, const char* second) {
        std::vector<std::string> out;
        for (const auto& r : records(name, var))
            if (r.at("*").empty())
                out.push_back(std::to_string(std::lround(std::stod(r.at("VORGANG")))) + " " + r.at(second));
        return out;
    };
    const std::vector<std::string> jobs{"10000 ALT", "10001 MEIER"}, payments{"10001 11.9000"};
    ASSERT_EQ(numbered("VORDAT", "stpfad", "KURZNAME"), jobs);
    ASSERT_EQ(numbered("TEILZAHL", "veqpfad", "BETRAG"), payments);
    script.tolerateMessages("H3160");
    bool completed = false;
    for (int n = 1; n < 1200 && !completed; n += 7) {
        completed = restoreKilledAt(n, {{"PERSDAT", "J"}, {"VORDAT", "J"}, {"TEILZAHL", "J"}}, tables);
        unterbrocheneRuecksicherungAbschliessen();
        dbf::workspace().closeAll();
        EXPECT_EQ(numbered("VORDAT", "stpfad", "KURZNAME"), jobs) << "killed at write " << n;
        std::vector<std::string> now = customers();
        std::sort(now.begin(), now.end());
        std::vector<std::string> then = customersThen;
        std::sort(then.begin(), then.end());
        EXPECT_EQ(now, then) << "killed at write " << n;
        expectIndexesAgree("PERSDAT", "stpfad");
        EXPECT_EQ(numbered("TEILZAHL", "veqpfad", "BETRAG"), payments) << "killed at write " << n;
        expectIndexesAgree("VORDAT", "stpfad");
        if (HasFailure()) break;
    }
    EXPECT_TRUE(completed);
}

// A live table the engine finds damaged (its version byte another program's) takes the
// set's in its place by rename, its index files first: killed at any write, the table is
// still the damaged one, or the set's with its own indexes, never the set's beside the
// indexes of the damaged one.
TEST_F(BackupTest, ARestoreOverADamagedTableKilledAtAnyWriteNeverLeavesItBesideOldIndexes) {
    append("PERSDAT", "stpfad", {{{"PERSNR", xb::Value("1")}, {"KURZNAME", xb::Value("SICHERUNG")}}});
    backUp();
    const std::vector<std::string> tables = setTables();
    const std::vector<std::string> saved = customers();
    const auto damagedLive = [] {
        liveCustomers();
        std::fstream f(tablePath("PERSDAT", "stpfad"), std::ios::in | std::ios::out | std::ios::binary);
        f.put('\x42');
    };
    const auto damaged = [] {
        try {
            return dbf::Table::tryOpen(tablePath("PERSDAT", "stpfad"), dbf::OpenMode::ReadOnly) == nullptr;
        } catch (const dbf::Error&) {
            return true;
        }
    };
    damagedLive();
    ASSERT_TRUE(damaged());
    bool completed = false;
    script.tolerateMessages("H3160");
    for (int n = 1; n < 600 && !completed; n += 3) {
        completed = restoreKilledAt(n, {{"PERSDAT", "J"}}, tables);
        if (damaged()) continue;
        opensWhole(n);
        EXPECT_EQ(customers(), saved) << "killed at write " << n;
        damagedLive();
    }
    EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace veq::test
