// A colleague puts another file at the name of a table's file (another file of this user's
// renamed there, or a link to one) between the engine's open of the file it replaces and
// the rename that puts its new file in place: a table packed, a file switched in, a table
// renamed, a table's count mended, a switch its journal completes after a crash. The new
// file gets the rights of the file the engine opened (a table only the office's group
// reads, 0640, in the group's folder under umask 077, where the group would write a file
// made new), never those of what came to the name; the file put there keeps its own, as
// does one put at the name of the engine's work file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "dbf/fileops.h"
#include "dbf/filelock.h"
#include "dbf/recordcount.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/listing.h"
#include "os/workfile.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace {

namespace fs = std::filesystem;
using dbf::OpenMode;
using testsupport::permissionsOf;
using testsupport::Plant;

const dbf::Structure kOneName = {{"NAME", 'C', 20, 0}};
constexpr mode_t kTableRights = 0640, kPlantedRights = 0600;

class ReplacedRights : public ::testing::Test {
protected:
    testsupport::TempDir dir_, home_;
    std::string folder_ = dir_.path().string();
    // The colleague's file of this user's that is put at the name (by a second name of it
    // or a link to it); it keeps this name, so that its rights are looked at afterwards.
    std::string planted_ = home_.file("brief.txt");
    testsupport::ScopedUmask mask_{077};

    void SetUp() override {
        ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
        testsupport::writeFile(planted_, "x");
        fs::permissions(planted_, fs::perms(kPlantedRights));
        os::forgetListings();
    }
    std::string at(const std::string& name) const { return dir_.file(name); }

    // A table of `records` records at `name`, every second one deleted, with the rights
    // only its group reads.
    std::string tableAt(const std::string& name, int records) {
        const std::string path = at(name);
        dbf::Table::create(path, kOneName);
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            EXPECT_TRUE(a.open(path, "", OpenMode::Exclusive));
            for (int k = 1; k <= records; ++k) {
                a.appendBlank();
                a.fieldPut("NAME", xb::Value("N" + std::to_string(k)));
                if (k % 2 == 0) a.deleteRecord();
            }
            a.commit();
        }
        fs::permissions(path, fs::perms(kTableRights));
        return path;
    }
    std::uint32_t recordsOf(const std::string& path) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, "", OpenMode::Shared)) return 0;
        return a.recCount();
    }
    void expectPlantedKept(const std::string& name) const {
        EXPECT_EQ(permissionsOf(planted_), kPlantedRights) << "the file put at " << name;
        EXPECT_EQ(testsupport::readFile(planted_), "x");
    }
};

// A work file switched in (a document table, a booking file): what comes to the target's
// name after the engine opened it, or to the work file's name, gives and takes no rights.
TEST_F(ReplacedRights, AFileSwitchedInTakesTheRightsOfTheFileOpenedThere) {
    const struct {
        const char* what;
        Plant kind;
        bool atWorkName;
    } cases[] = {
        {"another file of this user's at the target", Plant::OwnFile, false},
        {"a link at the target", Plant::Link, false},
        {"another file of this user's at the work file's name", Plant::OwnFile, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = at("BELEG.DAT");
        testsupport::writeFile(target, "alt");
        fs::permissions(target, fs::perms(kTableRights));
        const std::string work = dbf::siblingTemp(target);
        const int fd = os::createWorkFile(work, O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "neu", 3), 3);
        ::close(fd);
        static std::function<void()> plant;
        plant = [&] { testsupport::plantOver(c.atWorkName ? work : target, c.kind, planted_); };
        {
            const testsupport::ScopedHook hook(dbf::testing::beforeReplace, [](const std::string&) {
                if (plant) std::exchange(plant, nullptr)();
            });
            dbf::switchInFile(target, work);
        }
        EXPECT_FALSE(plant) << "nothing was planted";
        EXPECT_FALSE(fs::is_symlink(target));
        if (!c.atWorkName) {
            EXPECT_EQ(testsupport::readFile(target), "neu");
            EXPECT_EQ(permissionsOf(target), kTableRights);
        }
        expectPlantedKept(c.what);
        fs::remove(target);
    }
}

// A table renamed to a free name: another file put at that name meanwhile gives the table
// none of its rights.
TEST_F(ReplacedRights, ATableRenamedKeepsItsRightsWhateverCameToTheNewName) {
    for (const Plant kind : {Plant::OwnFile, Plant::Link}) {
        SCOPED_TRACE(testsupport::plantName(kind));
        const std::string from = tableAt("ALT.DBF", 4), to = at("NEU.DBF");
        static std::function<void()> plant;
        plant = [&] { testsupport::plantOver(to, kind, planted_); };
        {
            const testsupport::ScopedHook hook(dbf::testing::beforeWrite, [] {
                if (plant) std::exchange(plant, nullptr)();
            });
            dbf::renameFile(from, to);
        }
        EXPECT_FALSE(plant) << "nothing was planted";
        EXPECT_FALSE(fs::is_symlink(to));
        EXPECT_EQ(permissionsOf(to), kTableRights);
        EXPECT_EQ(recordsOf(to), 4u);
        expectPlantedKept(to);
        fs::remove(to);
    }
}

// A table's record count mended from its records: another file put at the table's name
// after the mend opened the table (here: as its work file is made) gives the mended table
// none of its rights.
TEST_F(ReplacedRights, ATableWhoseCountIsMendedTakesTheRightsOfTheTableItOpened) {
    for (const Plant kind : {Plant::OwnFile, Plant::Link}) {
        SCOPED_TRACE(testsupport::plantName(kind));
        const std::string table = tableAt("T.DBF", 4);
        {
            std::fstream f(table, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(4);
            f.write("\2\0\0\0", 4);
        }
        bool planted = false;
        {
            const testsupport::ScopedHook hook(os::testing::beforeOwnChange, [&] {
                if (!std::exchange(planted, true)) testsupport::plantOver(table, kind, planted_);
            });
            const auto mended = dbf::mendRecordCount(table);
            ASSERT_TRUE(mended.has_value());
            EXPECT_EQ(mended->held, 4u);
        }
        EXPECT_TRUE(planted);
        EXPECT_FALSE(fs::is_symlink(table));
        EXPECT_EQ(permissionsOf(table), kTableRights);
        EXPECT_EQ(recordsOf(table), 4u);
        expectPlantedKept(table);
        fs::remove(table);
    }
}

// Whether the journal beside the table `table` names its work file `work`'s name (the
// switch is noted and the rename comes next).
bool journalNames(const std::string& table, const std::string& work) {
    const std::string journal = table.substr(0, table.size() - 4) + ".JNL";
    std::error_code ec;
    if (!fs::exists(journal, ec)) return false;
    return testsupport::readFile(journal).find(fs::path(work).filename().string()) != std::string::npos;
}

// The work table of a pack beside `table`, where one is there.
std::string workTableBeside(const std::string& table) {
    for (const auto& e : fs::directory_iterator(fs::path(table).parent_path())) {
        const std::string name = e.path().filename().string();
        if (name.rfind("T.~", 0) == 0 && xb::upper(e.path().extension().string()) == ".DBF") return e.path().string();
    }
    return {};
}

// A table packed: its switch is noted in its journal and made at once; another file put
// at the table's name between the two gives the packed table none of its rights.
TEST_F(ReplacedRights, ATablePackedTakesTheRightsOfTheTableItReplaces) {
    for (const Plant kind : {Plant::OwnFile, Plant::Link}) {
        SCOPED_TRACE(testsupport::plantName(kind));
        const std::string table = tableAt("T.DBF", 6);
        static std::function<void()> plant;
        static std::string plantAt;
        plantAt = table;
        plant = [&] { testsupport::plantOver(table, kind, planted_); };
        {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            ASSERT_TRUE(a.open(table, "", OpenMode::Exclusive));
            const testsupport::ScopedHook hook(dbf::testing::beforeWrite, [] {
                const std::string work = workTableBeside(plantAt);
                if (plant && !work.empty() && journalNames(plantAt, work)) std::exchange(plant, nullptr)();
            });
            a.pack();
        }
        EXPECT_FALSE(plant) << "nothing was planted";
        EXPECT_FALSE(fs::is_symlink(table));
        EXPECT_EQ(permissionsOf(table), kTableRights);
        EXPECT_EQ(recordsOf(table), 3u);
        expectPlantedKept(table);
        fs::remove(table);
    }
}

// A pack ended by a crash right before its rename: the next opener completes the switch
// its journal names. Another file put at the table's name after the crash gives the packed
// table none of its rights: they were given to the work table as its switch was noted.
TEST_F(ReplacedRights, ASwitchCompletedAfterACrashHasTheRightsOfTheTableItReplaces) {
    const std::string table = tableAt("T.DBF", 6);
    const pid_t child = ::fork();
    if (child == 0) {
        static std::string plantAt;
        plantAt = table;
        // Ended as a kill ends it at the rename: the work table and its journal both there.
        os::testing::beforeOwnChange = [] {
            const std::string work = workTableBeside(plantAt);
            if (!work.empty() && journalNames(plantAt, work)) ::kill(::getpid(), SIGKILL);
        };
        try {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (a.open(table, "", OpenMode::Exclusive)) a.pack();
        } catch (...) {
        }
        std::_Exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the pack was not ended at its rename";
    ASSERT_FALSE(workTableBeside(table).empty());
    // Another file of this user's renamed to the table's name (a second name of it would
    // be refused as no table of its own); it is looked at afterwards by a descriptor.
    const int planted = ::open(planted_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(planted, 0);
    fs::rename(planted_, table);
    const dbf::JournalCheck check = dbf::settleJournals(folder_);
    EXPECT_TRUE(check.refused.empty()) << (check.refused.empty() ? "" : check.refused.front());
    EXPECT_TRUE(workTableBeside(table).empty()) << "the switch was not completed";
    EXPECT_EQ(permissionsOf(table), kTableRights);
    EXPECT_EQ(recordsOf(table), 3u);
    struct stat st {};
    ASSERT_EQ(::fstat(planted, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, kPlantedRights) << "the file put at the table's name";
    ::close(planted);
}

}  // namespace
