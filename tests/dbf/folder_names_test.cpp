// How the engine finds a table's file whatever the case of its name while it keeps the
// folder's listing cached: files another workstation makes (here: straight through the
// file system, behind the engine's back) are seen at once, two names differing only in
// case give the same answer whatever order the folder lists them in, a folder that
// can't be listed still finds the names a stat finds, and a work file the engine named
// is never taken for another file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dbf/fileops.h"
#include "dbf/tablechange.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace {

using testsupport::TempDir;
namespace fs = std::filesystem;

const dbf::Structure kNrLayout = {{"NR", 'C', 5, 0}};

void behindTheBack(const TempDir& dir, const std::string& name) { std::ofstream(dir.file(name)) << "x"; }

std::string found(const TempDir& dir, const std::string& asked) {
    const std::string hit = dbf::findFile(dir.file(asked));
    return hit == dir.file(asked) && !fs::exists(hit) ? std::string() : fs::path(hit).filename().string();
}

struct NameCase {
    const char* what;
    std::vector<std::string> onDisk;  // made by another workstation, in this order
    const char* asked;
    const char* expected;  // the name found; "" none
};

const NameCase kNameCases[] = {
    {"as stored", {"KUNDEN.DBF"}, "KUNDEN.DBF", "KUNDEN.DBF"},
    {"stored in lower case", {"kunden.dbf"}, "KUNDEN.DBF", "kunden.dbf"},
    {"stored in upper case, asked in lower", {"KUNDEN.DBF"}, "kunden.dbf", "KUNDEN.DBF"},
    {"stored in mixed case", {"Kunden.Dbf"}, "KUNDEN.DBF", "Kunden.Dbf"},
    {"umlauts in another case", {"Müller.dbf"}, "MÜLLER.DBF", "Müller.dbf"},
    {"two names differing in case, asked in a third", {"kunden.dbf", "KUNDEN.DBF"}, "Kunden.dbf", "KUNDEN.DBF"},
    {"two mixed names: the smaller", {"kUNDEN.dbf", "Kunden.dbf"}, "KUNDEN.DBF", "Kunden.dbf"},
    {"the exact name among others", {"Kunden.dbf", "KUNDEN.dbf"}, "KUNDEN.dbf", "KUNDEN.dbf"},
    {"none", {"KUNDE.DBF", "KUNDEN.NTX"}, "KUNDEN.DBF", ""},
};

TEST(FolderNames, FilesMadeBehindTheEnginesBackAreFoundInAnyCase) {
    for (const NameCase& c : kNameCases) {
        // In the order given and reversed: the answer never depends on the listing.
        for (bool reversed : {false, true}) {
            TempDir dir;
            // The engine has looked at the folder and changed it before: its listing is
            // cached and kept by its own change.
            dbf::Table::create(dir.file("ANDERE.DBF"), kNrLayout);
            EXPECT_EQ(found(dir, c.asked), "") << c.what;
            std::vector<std::string> names = c.onDisk;
            if (reversed) std::reverse(names.begin(), names.end());
            for (const std::string& n : names) behindTheBack(dir, n);
            EXPECT_EQ(found(dir, c.asked), c.expected) << c.what << (reversed ? " (made in reverse)" : "");
            // The engine's own change after it keeps what the other workstation made.
            dbf::Table::create(dir.file("DRITTE.DBF"), kNrLayout);
            EXPECT_EQ(found(dir, c.asked), c.expected) << c.what << ", after a change of the engine";
        }
    }
}

// Another workstation's file made between two changes of the engine, in a case only
// the listing finds: the engine's second change (a work file, made without a look at
// the folder first) must not keep the listing it had.
TEST(FolderNames, AChangeOfAnotherWorkstationBetweenTheEnginesOwnIsSeen) {
    TempDir dir;
    dbf::Table::create(dir.file("EIGEN1.DBF"), kNrLayout);
    EXPECT_EQ(found(dir, "FREMD.DBF"), "");
    behindTheBack(dir, "Fremd.Dbf");
    dbf::Table::create(dbf::siblingTemp(dir.file("EIGEN2.DBF")), kNrLayout);
    EXPECT_EQ(found(dir, "FREMD.DBF"), "Fremd.Dbf");
    // And one removed behind its back is gone.
    fs::remove(dir.file("Fremd.Dbf"));
    dbf::Table::create(dbf::siblingTemp(dir.file("EIGEN3.DBF")), kNrLayout);
    EXPECT_EQ(found(dir, "FREMD.DBF"), "");
    dbf::Table::create(dir.file("EIGEN3.DBF"), kNrLayout);
    // The engine's own files are found in another case without a new listing too.
    EXPECT_EQ(found(dir, "Eigen3.dbf"), "EIGEN3.DBF");
    dbf::eraseFile(dir.file("EIGEN3.DBF"));
    EXPECT_EQ(found(dir, "Eigen3.dbf"), "");
}

// A folder that may be entered but not listed (another user's, as a workstation may
// see a share): the names a stat finds are found, the others are not, nothing fails.
TEST(FolderNames, AFolderThatCantBeListedFindsTheNamesAStatFinds) {
    TempDir dir;
    for (const char* n : {"KUNDEN.DBF", "artikel.dbf", "Lager.Dbf"}) behindTheBack(dir, n);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"KUNDEN.DBF", "KUNDEN.DBF"}, {"kunden.dbf", "KUNDEN.DBF"}, {"ARTIKEL.DBF", "artikel.dbf"},
        {"Artikel.Dbf", "artikel.dbf"}, {"LAGER.DBF", ""}, {"NEU.DBF", ""}};
    ::chmod(dir.path().parent_path().c_str(), 0755);
    ::chmod(dir.path().c_str(), 0311);  // enter and write, not list
    const pid_t child = ::fork();
    if (child == 0) {
        // The superuser lists any folder: the child looks as another user.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(100);
        int failed = 0;
        for (std::size_t i = 0; i < cases.size(); ++i)
            if (found(dir, cases[i].first) != cases[i].second) failed |= 1 << i;
        ::_exit(failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(dir.path().c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "no other user to look as";
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(WEXITSTATUS(status) & (1 << i), 0) << cases[i].first << " should be " << cases[i].second;
}

// A work file is named unique by the engine: a file of that name in another case is
// some other file, never the work file.
TEST(FolderNames, AWorkFileOfTheEngineIsNeverTakenForAnotherCase) {
    TempDir dir;
    const std::string work = dbf::siblingTemp(dir.file("KOPIE.DBF"));
    EXPECT_TRUE(dbf::isOwnWorkFile(work));
    EXPECT_FALSE(dbf::isOwnWorkFile(dir.file("KOPIE.DBF")));
    const std::string name = fs::path(work).filename().string();
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    behindTheBack(dir, lower);
    EXPECT_EQ(dbf::findFile(work), work);
    dbf::Table::create(work, kNrLayout);
    EXPECT_EQ(dbf::findFile(work), work);
    EXPECT_EQ(fs::file_size(dir.file(lower)), 1u) << "the other file stays as it was";
}

// A work copy held alone is written without a journal file (it is renamed in whole or
// dropped); a change of it that fails before its commit is still taken back.
TEST(FolderNames, AWorkCopyNeedsNoJournal) {
    TempDir dir;
    const std::string work = dbf::siblingTemp(dir.file("KOPIE.DBF"));
    dbf::Table::create(work, kNrLayout);
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(work, "", dbf::OpenMode::Exclusive));
        for (int k = 1; k <= 3; ++k) {
            a.appendBlank();
            a.fieldPut("NR", xb::Value(std::to_string(k)));
        }
        a.commit();
        try {
            const dbf::TableChange change(a);
            a.appendBlank();
            a.fieldPut("NR", xb::Value(std::string("4")));
            throw std::runtime_error("refused");
        } catch (const std::runtime_error&) {
        }
        for (const auto& e : fs::directory_iterator(dir.path()))
            EXPECT_NE(xb::upper(e.path().extension().string()), ".JNL") << e.path();
        a.close();
    }
    auto t = dbf::Table::tryOpen(work, dbf::OpenMode::ReadOnly);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->recCount(), 3u);
    // A table of the same folder that is no work file keeps its journal while it changes.
    dbf::Table::create(dir.file("LIVE.DBF"), kNrLayout);
    dbf::Workspace ws;
    dbf::WorkArea& live = ws.select(1);
    ASSERT_TRUE(live.open(dir.file("LIVE.DBF"), "", dbf::OpenMode::Exclusive));
    live.appendBlank();
    live.commit();
    EXPECT_TRUE(fs::exists(dbf::findFile(dir.file("LIVE.JNL"))));
}

}  // namespace
