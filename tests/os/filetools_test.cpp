/*
 * Runs the os file, folder and drive calls on DOS-style paths inside a temporary installation and
 * checks each answer twice: the code or value returned, then what std::filesystem finds on disk.
 * Entries are made in one case and asked for in another, so the path lookup is tested along with
 * each call. The current folder, the current drive, the drive map and the sync counter outlive a
 * single call, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "os/error.h"
#include "os/filetools.h"
#include "os/listing.h"
#include "os/syncs.h"
#include "os/sysinfo.h"
#include "support/scopedhook.h"
#include "temp_install.h"

namespace {

namespace code = os::code;

class FileToolsTest : public TempInstall {};

TEST_F(FileToolsTest, MakeFolderAnswersItsCodes) {
    EXPECT_EQ(os::makeFolder("C:\\VEQ"), code::kOk);
    EXPECT_TRUE(fs::is_directory(at("VEQ")));
    // Differs from the folder made above only in case, so it must meet VEQ and not make a second
    // folder beside it.
    EXPECT_EQ(os::makeFolder("C:\\veq"), code::kAlreadyExists);
    EXPECT_EQ(os::makeFolder("C:\\VEQ\\KUNDEN\\"), code::kOk);  // the trailing backslash is fine
    EXPECT_TRUE(fs::is_directory(at("VEQ/KUNDEN")));
    EXPECT_EQ(os::makeFolder("C:\\FEHLT\\KUNDEN"), code::kPathNotFound);
    touch("datei.txt");
    // A plain file in the middle of a path answers like a missing folder.
    EXPECT_EQ(os::makeFolder("C:\\DATEI.TXT\\X"), code::kPathNotFound);
}

TEST_F(FileToolsTest, ChangeFolderAndFolderName) {
    folder("veq/daten");
    EXPECT_EQ(os::changeFolder("C:\\VEQ\\DATEN"), code::kOk);
    // The process's real working folder moves too, not just a remembered name.
    EXPECT_EQ(fs::current_path(), fs::path(at("veq/daten")));
    // The answer has no drive letter and gives the names as they stand on disk: DATEN was asked,
    // daten comes back.
    EXPECT_EQ(os::folderName(), "\\veq\\daten");
    EXPECT_EQ(os::changeFolder("..\\"), code::kOk);
    EXPECT_EQ(os::folderName(), "\\veq");
    // The code tells which part is missing: the last one gives kFileNotFound, an earlier one
    // kPathNotFound. Neither failure moves the current folder.
    EXPECT_EQ(os::changeFolder("C:\\VEQ\\FEHLT"), code::kFileNotFound);
    EXPECT_EQ(os::changeFolder("C:\\FEHLT\\AUCH"), code::kPathNotFound);
    EXPECT_EQ(os::folderName(), "\\veq");
    EXPECT_EQ(os::changeFolder("C:\\"), code::kOk);
    EXPECT_EQ(os::folderName(), "\\");
}

TEST_F(FileToolsTest, ChangeDriveMovesOnlyWhenOutside) {
    folder("veq/daten");
    folder("fdrive/x");
    os::DriveMap map(root());
    map.mapDrive('F', "fdrive");
    // H gets a folder that is never made, so the change to it below must fail.
    map.mapDrive('H', "missing");
    os::setDrives(map);
    ASSERT_EQ(os::changeFolder("C:\\VEQ\\DATEN"), code::kOk);
    EXPECT_TRUE(os::changeDrive('D'));  // same folder as C: the current folder stays
    EXPECT_EQ(os::currentDrive(), 'D');
    EXPECT_EQ(fs::current_path(), fs::path(at("veq/daten")));
    // The letter may be lower case and is kept as F. The current folder veq/daten lies outside
    // fdrive, so this change moves to the drive's own folder.
    EXPECT_TRUE(os::changeDrive('f'));
    EXPECT_EQ(os::currentDrive(), 'F');
    EXPECT_EQ(fs::current_path(), fs::path(at("fdrive")));
    EXPECT_FALSE(os::changeDrive('H'));
    EXPECT_FALSE(os::changeDrive('1'));
    EXPECT_EQ(os::currentDrive(), 'F');
}

TEST_F(FileToolsTest, DeleteFileAnswersItsCodes) {
    touch("veq/daten/tempo.dbf");
    EXPECT_EQ(os::deleteFile("C:\\VEQ\\DATEN\\TEMPO.DBF"), code::kOk);
    EXPECT_FALSE(fs::exists(at("veq/daten/tempo.dbf")));
    EXPECT_EQ(os::deleteFile("C:\\VEQ\\DATEN\\TEMPO.DBF"), code::kFileNotFound);
    EXPECT_EQ(os::deleteFile("C:\\FEHLT\\TEMPO.DBF"), code::kPathNotFound);
    EXPECT_EQ(os::deleteFile("C:\\VEQ\\DATEN"), code::kAccessDenied);  // never a folder
    EXPECT_TRUE(fs::is_directory(at("veq/daten")));
}

// The file deleted is the one looked at: a colleague's file renamed to its name in the
// moment before the removal stays, and the deletion says it did not delete.
TEST_F(FileToolsTest, DeleteFileLeavesAFileRenamedToItsNameMeanwhile) {
    touch("veq/daten/tempo.dbf");
    // Static, so that the hook's lambda can reach them without a capture.
    static std::string colleague, name;
    colleague = at("veq/daten/kollege.txt");
    name = at("veq/daten/tempo.dbf");
    {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the hook renames it.
        std::ofstream(colleague) << "vom Kollegen";
    }
    const testsupport::ScopedHook swap(os::testing::beforeOwnChange, [] {
        // The emptied name limits the swap to one run should the hook be called again, and tells
        // the check below that the swap took place.
        if (colleague.empty()) return;
        // A rename replaces the file already at that name in one step, so the name is never
        // missing for deleteFile to notice.
        fs::rename(colleague, name);
        colleague.clear();
    });
    EXPECT_NE(os::deleteFile("C:\\VEQ\\DATEN\\TEMPO.DBF"), code::kOk);
    ASSERT_TRUE(colleague.empty()) << "nothing was changed in the folder";
    ASSERT_TRUE(fs::exists(name)) << "the colleague's file was removed";
    std::ifstream in(name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "vom Kollegen");
}

TEST_F(FileToolsTest, FilesAreReplacedAndCopiedWhole) {
    folder("veq/daten");
    auto content = [&](const char* relative) {
        std::ifstream in(at(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto onlyFiles = [&](std::vector<std::string> names) {
        std::vector<std::string> seen;
        for (const auto& e : fs::directory_iterator(at("veq/daten"))) seen.push_back(e.path().filename().string());
        // A directory is iterated in no fixed order, so the names are sorted and callers must pass
        // theirs sorted.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, names);  // no work file left behind
    };
    // The whole file is on the disk before it takes the name; the copy is not synced.
    std::uint64_t syncs = os::syncCount();
    ASSERT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\DATEN\\A.XBM", "eins\n"), os::code::kOk);
    ASSERT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\DATEN\\A.XBM", "zwei\n"), os::code::kOk);
    // The counter runs on, so only the difference counts: two writes, one sync each.
    EXPECT_EQ(os::syncCount() - syncs, 2u);
    EXPECT_EQ(content("veq/daten/A.XBM"), "zwei\n");
    EXPECT_NE(os::writeWholeSharedFileCode("C:\\VEQ\\FEHLT\\A.XBM", "x"), os::code::kOk);

    syncs = os::syncCount();
    os::copyFileUnsynced("C:\\VEQ\\DATEN\\A.XBM", "C:\\VEQ\\DATEN\\B.XBM");
    EXPECT_EQ(os::syncCount(), syncs);
    EXPECT_EQ(content("veq/daten/B.XBM"), "zwei\n");
    EXPECT_THROW(os::copyFileUnsynced("C:\\VEQ\\DATEN\\FEHLT.XBM", "C:\\VEQ\\DATEN\\C.XBM"), os::Error);
    onlyFiles({"A.XBM", "B.XBM"});
}

// A source with a second name (another user's file may stand behind it): refused, named,
// nothing of it copied; an older copy stays as it was.
TEST_F(FileToolsTest, ASourceWithASecondNameIsNotCopied) {
    folder("veq/daten");
    auto content = [&](const char* relative) {
        std::ifstream in(at(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\DATEN\\PERSDAT.DBF", "geheim\n"), os::code::kOk);
    ASSERT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\DATEN\\KOPIE.DBF", "alt\n"), os::code::kOk);
    // Both names now lead to one inode, whose link count is 2.
    fs::create_hard_link(at("veq/daten/PERSDAT.DBF"), at("veq/daten/ANDERS.DBF"));
    // Caught by hand because the message matters too: it must give the path as the caller spelled
    // it.
    try {
        os::copyFileUnsynced("C:\\VEQ\\DATEN\\PERSDAT.DBF", "C:\\VEQ\\DATEN\\KOPIE.DBF");
        ADD_FAILURE() << "copied";
    } catch (const os::Error& e) {
        EXPECT_NE(std::string(e.what()).find("C:\\VEQ\\DATEN\\PERSDAT.DBF: it has a second name (a hard link)"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(content("veq/daten/KOPIE.DBF"), "alt\n");
    std::vector<std::string> seen;
    for (const auto& e : fs::directory_iterator(at("veq/daten"))) seen.push_back(e.path().filename().string());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"ANDERS.DBF", "KOPIE.DBF", "PERSDAT.DBF"})) << "no work file left";
    fs::remove(at("veq/daten/ANDERS.DBF"));
    os::copyFileUnsynced("C:\\VEQ\\DATEN\\PERSDAT.DBF", "C:\\VEQ\\DATEN\\KOPIE.DBF");
    EXPECT_EQ(content("veq/daten/KOPIE.DBF"), "geheim\n") << "copied once the second name is gone";
}

TEST_F(FileToolsTest, IsFolderReallyTests) {
    touch("veq/daten/persdat.dbf");
    EXPECT_TRUE(os::isFolder("C:\\VEQ\\DATEN"));
    EXPECT_TRUE(os::isFolder("C:\\VEQ\\DATEN\\"));
    EXPECT_FALSE(os::isFolder("C:\\VEQ\\FEHLT"));
    EXPECT_FALSE(os::isFolder("C:\\VEQ\\DATEN\\PERSDAT.DBF"));
    EXPECT_TRUE(os::isFile("C:\\VEQ\\DATEN\\PERSDAT.DBF"));
    EXPECT_FALSE(os::isFile("C:\\VEQ\\DATEN"));
    // A missing name is neither file nor folder, so the two answers are not opposites.
    EXPECT_FALSE(os::isFile("C:\\VEQ\\DATEN\\FEHLT.DBF"));
}

TEST_F(FileToolsTest, DriveTypesAndFreeSpaceOfTheMapsFolders) {
    os::DriveMap map(root());
    map.mapDrive('H', "missing");
    os::setDrives(map);
    os::DriveType here = os::driveType("C");
    // The type depends on the disk holding the temporary folder, so either is accepted and the
    // other spellings must then agree with it.
    EXPECT_TRUE(here == os::DriveType::Fixed || here == os::DriveType::Network);
    EXPECT_EQ(os::driveType("c:\\"), here);
    EXPECT_EQ(os::driveType("+"), here);
    EXPECT_EQ(os::driveType("H"), os::DriveType::None);
    EXPECT_EQ(os::driveType("1"), os::DriveType::None);
    EXPECT_EQ(os::driveType(""), os::DriveType::None);
    EXPECT_GT(os::freeSpace("C"), 0);
    // A drive without a folder answers -1, which no count of free bytes can be.
    EXPECT_EQ(os::freeSpace("H"), -1);
    EXPECT_EQ(os::freeSpace("?"), -1);
}

// The values differ by machine, so only their presence can be checked.
TEST(SystemFacts, NamesOfComputerAndUser) {
    EXPECT_FALSE(os::computerName().empty());
    EXPECT_FALSE(os::userName().empty());
}

}  // namespace
