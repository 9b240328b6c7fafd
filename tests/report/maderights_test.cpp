// Every file and folder the program makes in a folder other users work in too takes the
// folder's group and rights, whatever the umask of the process that made it: each maker
// os/folderrights.h lists, tried in folders the office's group writes (2770, 0770, a
// sticky 3770), one everybody reads (2775), one everybody writes (sticky, as /tmp) and
// one of the user's own, under the umasks 022 and 077. Two plain users of one group then
// meet a table one of them made: the second writes it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dbf/changegroup.h"
#include "dbf/filelock.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/lockslot.h"
#include "os/workfile.h"
#include "report/workfile.h"
#include "support/filerights.h"
#include "support/officeusers.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace {

namespace fs = std::filesystem;

const dbf::Structure kLayout = {{"NAME", 'C', 20, 0}, {"NOTIZ", 'M', 10, 0}};

// What a maker left at a name, seen at the moment it stood there.
struct Seen {
    std::string name;  // in the folder
    mode_t mode = 0;   // permissions, set-group bit included
    gid_t group = 0;
    bool folder = false;
};

Seen seen(const std::string& path) {
    struct stat st {};
    Seen s{fs::path(path).filename().string()};
    if (::lstat(path.c_str(), &st) != 0) return s;
    s.mode = st.st_mode & 07777;
    s.group = st.st_gid;
    s.folder = S_ISDIR(st.st_mode);
    return s;
}

// A table of ten records with a memo field, made in `folder`.
std::string tableIn(const std::string& folder) {
    const std::string table = folder + "/T.DBF";
    dbf::Table::create(table, kLayout);
    return table;
}

// The marker's work file as the change group's commit writes it, seen before its rename.
std::string markerWork;
std::optional<Seen> markerSeen;
void seeMarker() {
    if (!markerWork.empty() && fs::exists(fs::symlink_status(markerWork))) markerSeen = seen(markerWork);
}

struct Maker {
    const char* what;
    std::function<std::vector<Seen>(const std::string& folder)> make;
};

const std::vector<Maker>& makers() {
    static const std::vector<Maker> all{
        {"a table and its memo file",
         [](const std::string& folder) {
             tableIn(folder);
             return std::vector<Seen>{seen(folder + "/T.DBF"), seen(folder + "/T.DBT")};
         }},
        {"an index",
         [](const std::string& folder) {
             const std::string table = tableIn(folder);
             dbf::Workspace ws;
             dbf::WorkArea& a = ws.select(1);
             if (!a.open(table, "", dbf::OpenMode::Exclusive)) return std::vector<Seen>{};
             a.createIndex(folder + "/NAME.NTX", "NAME");
             return std::vector<Seen>{seen(folder + "/NAME.NTX")};
         }},
        {"a table's journal",
         [](const std::string& folder) {
             const std::string table = tableIn(folder);
             dbf::Workspace ws;
             dbf::WorkArea& a = ws.select(1);
             if (!a.open(table, "", dbf::OpenMode::Shared) || !a.appendBlank()) return std::vector<Seen>{};
             a.fieldPut("NAME", xb::Value("Meier"));
             a.commit();
             return std::vector<Seen>{seen(folder + "/T.JNL")};
         }},
        {"a change group's marker",
         [](const std::string& folder) {
             const std::string table = tableIn(folder);
             dbf::Workspace ws;
             dbf::WorkArea& a = ws.select(1);
             if (!a.open(table, "", dbf::OpenMode::Shared)) return std::vector<Seen>{};
             dbf::ChangeGroup group({&a});
             if (!a.appendBlank()) return std::vector<Seen>{};
             a.fieldPut("NAME", xb::Value("Schulz"));
             markerWork = group.markerPath() + ".new";
             markerSeen.reset();
             dbf::testing::beforeWrite = seeMarker;
             group.commit();
             dbf::testing::beforeWrite = nullptr;
             markerWork.clear();
             return markerSeen ? std::vector<Seen>{*markerSeen} : std::vector<Seen>{};
         }},
        {"a whole shared file",
         [](const std::string& folder) {
             if (os::writeWholeSharedFileCode(folder + "/PFADE.TXT", "F:\\VEQ\\") != os::code::kOk) return std::vector<Seen>{};
             return std::vector<Seen>{seen(folder + "/PFADE.TXT")};
         }},
        {"a lock file",
         [](const std::string& folder) {
             os::LockSlot slot;
             if (!slot.take(folder + "/VEQLISTE.LCK", 4)) return std::vector<Seen>{};
             return std::vector<Seen>{seen(folder + "/VEQLISTE.LCK")};
         }},
        {"a printout",
         [](const std::string& folder) {
             report::WorkFile pdf(folder + "/RE-10000.PDF", ".part", "nicht geschrieben");
             ::close(pdf.release());
             pdf.putInPlace();
             return std::vector<Seen>{seen(folder + "/RE-10000.PDF")};
         }},
        {"a folder",
         [](const std::string& folder) {
             if (os::makeFolder(folder + "/A10000") != os::code::kOk) return std::vector<Seen>{};
             return std::vector<Seen>{seen(folder + "/A10000")};
         }},
        {"a folder with the folders on the way to it",
         [](const std::string& folder) {
             if (os::makeFolderPath(folder + "/ARCHIV/RECHNUNG/") != 0) return std::vector<Seen>{};
             return std::vector<Seen>{seen(folder + "/ARCHIV"), seen(folder + "/ARCHIV/RECHNUNG")};
         }},
    };
    return all;
}

// The rights a folder of `mode` gives a file made in it under `umask`: the group's are
// the folder's, everybody else's never more than the umask let through.
mode_t fileRightsIn(mode_t mode, mode_t umask) {
    const bool everybodyWrites = (mode & S_ISVTX) && (mode & S_IWOTH);
    return mode & 0666 & ~(everybodyWrites ? mode_t(022) : mode_t(0)) & ~(umask & 07);
}

// The same of a folder made in it: with the folder's set-group and sticky bits; in one
// everybody writes, sticky, the group's own (set-group, not sticky, nothing for others);
// in a sticky one the group writes, without the sticky bit (every member replaces
// another's files in it).
mode_t folderRightsIn(mode_t mode, mode_t umask) {
    if ((mode & S_ISVTX) && (mode & S_IWOTH)) return 02770;
    const bool groupWritesSticky = (mode & S_ISVTX) && (mode & S_IWGRP);
    return mode & 03777 & ~(groupWritesSticky ? mode_t(S_ISVTX) : mode_t(0)) & ~(umask & 07);
}

TEST(MadeInASharedFolder, EveryFileAndFolderTakesTheFoldersGroupAndRightsWhateverTheUmask) {
    const testsupport::TempDir dir;
    const std::optional<gid_t> office = testsupport::secondGroup();
    for (const mode_t umask : {mode_t(022), mode_t(077)}) {
        for (const mode_t folderMode :
             {mode_t(02770), mode_t(0770), mode_t(03770), mode_t(02775), mode_t(01777), mode_t(0700)}) {
            for (const Maker& m : makers()) {
                SCOPED_TRACE(std::string(m.what) + " under umask " + testsupport::octal(umask) + " in a folder of " +
                             testsupport::octal(folderMode));
                const std::string folder = dir.file("geteilt");
                fs::remove_all(folder);
                fs::create_directory(folder);
                if (office) {
                    ASSERT_EQ(::chown(folder.c_str(), static_cast<uid_t>(-1), *office), 0);
                }
                ASSERT_EQ(::chmod(folder.c_str(), folderMode), 0);
                const gid_t group = testsupport::groupOf(folder);
                std::vector<Seen> made;
                {
                    const testsupport::ScopedUmask mask(umask);
                    made = m.make(folder);
                }
                ASSERT_FALSE(made.empty()) << "nothing made";
                for (const Seen& s : made) {
                    EXPECT_EQ(s.mode, s.folder ? folderRightsIn(folderMode, umask) : fileRightsIn(folderMode, umask))
                        << s.name;
                    EXPECT_EQ(s.group, group) << s.name;
                }
            }
        }
    }
}

// The table one user of the office made, and its index, under the umask 022 or 077: the
// second user appends to it and finds the record by its index.
TEST(MadeInASharedFolder, ATableOneUserMadeTheOtherWrites) {
    const testsupport::TempDir dir;
    if (const std::string why = testsupport::whyNoOfficeUsers(dir.path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(dir.path().c_str(), 0711);
    const std::string folder = dir.file("AUFTRAG");
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 0, testsupport::kOfficeGroup), 0);
    for (const mode_t folderMode : {mode_t(02770), mode_t(03770), mode_t(0770), mode_t(02775)}) {
        for (const mode_t umask : {mode_t(022), mode_t(077)}) {
            SCOPED_TRACE(testsupport::octal(folderMode) + " under umask " + testsupport::octal(umask));
            for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
            ASSERT_EQ(::chmod(folder.c_str(), folderMode), 0);
            const std::string table = folder + "/A10000.DBF", index = folder + "/A10000.NTX";
            const auto made = testsupport::runAs(
                testsupport::kUserA,
                [&] {
                    dbf::Table::create(table, kLayout);
                    dbf::Workspace ws;
                    dbf::WorkArea& a = ws.select(1);
                    if (!a.open(table, "", dbf::OpenMode::Shared)) return std::string("not opened");
                    a.createIndex(index, "NAME");
                    if (!a.appendBlank()) return std::string("no append");
                    a.fieldPut("NAME", xb::Value("Meier"));
                    a.commit();
                    return std::string("made");
                },
                umask);
            ASSERT_EQ(made, "made");
            const auto written = testsupport::runAs(
                testsupport::kUserB,
                [&] {
                    dbf::Workspace ws;
                    dbf::WorkArea& a = ws.select(1);
                    if (!a.open(table, "", dbf::OpenMode::Shared)) return std::string("not opened");
                    a.addIndex(index);
                    if (!a.appendBlank()) return std::string("no append");
                    a.fieldPut("NAME", xb::Value("Schulz"));
                    a.commit();
                    return a.seek(xb::Value("Schulz")) ? std::string("written") : std::string("not found");
                },
                umask);
            EXPECT_EQ(written, "written");
        }
    }
}

// A folder everybody writes in and nobody may clear of another's files (sticky, as /tmp),
// given to the office's group: what a member makes there under the umask 077 nobody
// outside the group reads, under 022 everybody reads as that umask asked; in a folder a
// member made there (the group's own) nobody outside the group puts a file, under either
// umask, while the other member reads what the first made. (The folder made there is the
// group's own, set-group and closed to everybody else.)
TEST(MadeInASharedFolder, NobodyOutsideTheGroupReadsOrReplacesWhatAMemberMadeWhereEverybodyWrites) {
    const testsupport::TempDir dir;
    if (const std::string why = testsupport::whyNoOfficeUsers(dir.path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(dir.path().c_str(), 0711);
    const std::string folder = dir.file("TMP");
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 0, testsupport::kOfficeGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    const std::string table = folder + "/KUNDEN.DBF", job = folder + "/A10000", pdf = job + "/RE-10000.PDF";
    const auto reads = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::string(errno == EACCES ? "refused" : "missing");
        ::close(fd);
        return std::string("read");
    };
    for (const mode_t umask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE("under umask " + testsupport::octal(umask));
        for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
        ASSERT_EQ(testsupport::runAs(
                      testsupport::kUserA,
                      [&] {
                          dbf::Table::create(table, kLayout);
                          if (os::makeFolder(job) != os::code::kOk) return std::string("no folder");
                          report::WorkFile out(pdf, ".part", "nicht geschrieben");
                          ::close(out.release());
                          out.putInPlace();
                          return std::string("made");
                      },
                      umask),
                  "made");
        EXPECT_EQ(seen(job).mode & 07777, mode_t(02770)) << "the folder made there is the group's, not sticky";
        EXPECT_EQ(testsupport::runAs(testsupport::kStranger, [&] { return reads(table); }),
                  umask == 077 ? "refused" : "read");
        EXPECT_EQ(testsupport::runAs(testsupport::kStranger,
                                     [&] {
                                         const std::string forged = folder + "/forged.pdf";
                                         const int fd = os::createNewFile(forged, O_WRONLY | O_CLOEXEC);
                                         if (fd < 0) return std::string("not made");
                                         ::close(fd);
                                         return std::string(::rename(forged.c_str(), pdf.c_str()) == 0
                                                                ? "replaced"
                                                                : (errno == EACCES ? "refused" : "failed"));
                                     }),
                  "refused");
        EXPECT_EQ(testsupport::runAs(testsupport::kUserB, [&] { return reads(table) + " " + reads(pdf); }),
                  "read read");
    }
}

// A folder everybody writes and nobody may clear of another's files (1777, as /tmp), of
// the office's group or of root's: a table one member made there under umask 022 or 077
// the other reads where the umask let him (not of root's under 077, where its maker's
// group is not the folder's), but never opens to write: only its maker does. The start
// tells each member so of such a shared folder (frame/stickyordner.h).
TEST(MadeInASharedFolder, ATableAMemberMadeWhereEverybodyWritesIsWrittenByItsMakerAlone) {
    const testsupport::TempDir dir;
    if (const std::string why = testsupport::whyNoOfficeUsers(dir.path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(dir.path().c_str(), 0711);
    const std::string folder = dir.file("TMP"), table = folder + "/KUNDEN.DBF";
    fs::create_directory(folder);
    const auto opens = [&](dbf::OpenMode mode) {
        try {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (!a.open(table, "", mode)) return std::string("not opened");
            a.goTop();
            return xb::rtrim(a.fieldGet(a.fieldPos("NAME")).text());
        } catch (const dbf::Error& e) {
            return std::string(e.what()).find("Permission denied") != std::string::npos ? std::string("refused")
                                                                                        : std::string(e.what());
        }
    };
    const struct {
        gid_t group;
        mode_t umask;
        const char* read;
    } cases[] = {{testsupport::kOfficeGroup, 022, "Meier"},
                 {testsupport::kOfficeGroup, 077, "Meier"},
                 {0, 022, "Meier"},
                 {0, 077, "refused"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("group " + std::to_string(c.group) + " under umask " + testsupport::octal(c.umask));
        for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
        ASSERT_EQ(::chown(folder.c_str(), 0, c.group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
        ASSERT_EQ(testsupport::runAs(
                      testsupport::kUserA,
                      [&] {
                          dbf::Table::create(table, kLayout);
                          dbf::Workspace ws;
                          dbf::WorkArea& a = ws.select(1);
                          if (!a.open(table, "", dbf::OpenMode::Shared) || !a.appendBlank())
                              return std::string("not made");
                          a.fieldPut("NAME", xb::Value("Meier"));
                          a.commit();
                          return std::string("made");
                      },
                      c.umask),
                  "made");
        EXPECT_EQ(testsupport::runAs(testsupport::kUserA, [&] { return opens(dbf::OpenMode::Shared); }, c.umask),
                  "Meier");
        EXPECT_EQ(testsupport::runAs(testsupport::kUserB, [&] { return opens(dbf::OpenMode::ReadOnly); }, c.umask),
                  c.read);
        EXPECT_EQ(testsupport::runAs(testsupport::kUserB, [&] { return opens(dbf::OpenMode::Shared); }, c.umask),
                  "refused");
    }
}

}  // namespace
