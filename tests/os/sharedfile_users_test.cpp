// A lock file of a shared folder as two plain users of the office's group meet it: the
// one made by the first, under the usual umask, is opened by the second; one the second
// may not open is refused, never taken for a held slot.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "os/filetools.h"
#include "os/folderrights.h"
#include "os/lockslot.h"
#include "os/officegroup.h"
#include "os/workfile.h"
#include "support/filerights.h"
#include "support/officeusers.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::kUserA;
using testsupport::kUserB;
using testsupport::runAs;

// The slot taken as one would take it: "slot N", or why not.
std::string takeSlot(const std::string& file, int slots = 4) {
    os::LockSlot slot;
    if (slot.take(file, slots)) return "slot " + std::to_string(slot.no());
    return slot.refusal() == 0 ? std::string("all held") : "refused " + std::to_string(slot.refusal());
}

class SharedFileUsers : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = testsupport::whyNoOfficeUsers(dir_.path()); !why.empty()) GTEST_SKIP() << why;
        ::chmod(dir_.path().c_str(), 0711);
        fs::create_directories(folder_);
    }
    testsupport::TempDir dir_;
    const fs::path folder_ = dir_.path() / "VEQ";
    const std::string file_ = (folder_ / "VEQLISTE.LCK").string();
};

// The file takes the folder's rights, whatever the umask of its maker: every member of
// the group opens it for its lock, under umask 022 and 077 alike.
TEST_F(SharedFileUsers, TheFileTheFirstUserMadeIsLockedByTheSecond) {
    for (const mode_t folderMode : {mode_t(02770), mode_t(0770), mode_t(02775)})
        for (const mode_t umask : {mode_t(022), mode_t(077)}) {
            SCOPED_TRACE(testsupport::octal(folderMode) + " under umask " + testsupport::octal(umask));
            fs::remove(file_);
            ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
            ASSERT_EQ(::chmod(folder_.c_str(), folderMode), 0);
            EXPECT_EQ(runAs(kUserA, [&] { return takeSlot(file_); }, umask), "slot 0");
            EXPECT_EQ(testsupport::permissionsOf(file_), folderMode & 0666 & ~(umask & 07));
            EXPECT_EQ(testsupport::groupOf(file_), testsupport::kOfficeGroup);
            EXPECT_EQ(runAs(kUserB, [&] { return takeSlot(file_); }, umask), "slot 0");
        }
}

// A file of the first user's with rights its folder would never have given it (made
// writable by everybody, where the folder lets everybody not) is nobody's lock file of
// the office: every member is refused it with the reason, its owner too, and never takes
// a slot in it; nothing gives a file found at the name other rights. Once its owner gives
// it those of the folder (the command the refusal names), both take theirs. One only
// readable by everybody in a folder that lets nobody else through is taken as it is.
TEST_F(SharedFileUsers, AFileWiderThanItsFolderAllowsIsRefusedToEveryMemberUntilItsOwnerMendsIt) {
    const struct {
        mode_t folder, file, mended;
    } cases[] = {
        {02770, 0666, 0660}, {02770, 0662, 0660}, {0770, 0662, 0660}, {02775, 0666, 0664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::octal(c.file) + " in " + testsupport::octal(c.folder));
        fs::remove(file_);
        ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), c.folder), 0);
        ASSERT_EQ(runAs(kUserA, [&] { return takeSlot(file_); }), "slot 0");
        ASSERT_EQ(::chmod(file_.c_str(), c.file), 0);
        EXPECT_EQ(runAs(kUserB, [&] { return takeSlot(file_); }), "refused " + std::to_string(os::kPastFolderRule));
        EXPECT_EQ(testsupport::permissionsOf(file_), c.file) << "another's file is never changed";
        EXPECT_EQ(runAs(kUserA, [&] { return takeSlot(file_); }), "refused " + std::to_string(os::kPastFolderRule));
        EXPECT_EQ(testsupport::permissionsOf(file_), c.file) << "a file found at the name is never changed";
        ASSERT_EQ(runAs(kUserA, [&] { return std::to_string(::chmod(file_.c_str(), c.mended)); }), "0");
        EXPECT_EQ(runAs(kUserA, [&] { return takeSlot(file_); }), "slot 0");
        EXPECT_EQ(runAs(kUserB, [&] { return takeSlot(file_); }), "slot 0");
    }
    fs::remove(file_);
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    ASSERT_EQ(runAs(kUserA, [&] { return takeSlot(file_); }), "slot 0");
    ASSERT_EQ(::chmod(file_.c_str(), 0664), 0);
    EXPECT_EQ(runAs(kUserB, [&] { return takeSlot(file_); }), "slot 0") << "readable by everybody behind a closed folder";
}

// In a folder everybody writes (1777), of the office's group or of root's, a user outside
// the office's group makes the lock file before anybody of the office and leaves it
// readable and writable by all: no member takes a slot in it (its maker could remove it
// from under its holder), each is refused with the reason.
TEST_F(SharedFileUsers, ALockFileAStrangerMadeWhereEverybodyWritesIsRefused) {
    for (const gid_t group : {testsupport::kOfficeGroup, gid_t(0)}) {
        SCOPED_TRACE("of group " + std::to_string(group));
        fs::remove(file_);
        ASSERT_EQ(::chown(folder_.c_str(), 0, group), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
        ASSERT_EQ(runAs(testsupport::kStranger, [&] {
                      const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                      if (fd < 0) return std::string("not made");
                      ::fchmod(fd, 0666);
                      ::close(fd);
                      return std::string("made");
                  }),
                  "made");
        for (const auto& member : {kUserA, kUserB})
            EXPECT_EQ(runAs(member, [&] { return takeSlot(file_); }), "refused " + std::to_string(os::kPastFolderRule));
    }
}

// Who holds a lock file, as the second member looks at it without taking a slot (the
// backups running, the starts counted, the notes shown as who holds what), is decided as
// a take decides: another user's file with rights past the folder rule (a colleague's
// made writable by everybody) holds nobody and gives no note, and is told as refused,
// under a second name too; a file within the rule, under one name or two, holds whoever
// holds a lock in it, and a take finds it held.
TEST_F(SharedFileUsers, ALookAtALockFileWiderThanItsFolderAllowsCountsNoHolderAsATakeRefusesIt) {
    const std::string refused = "refused " + std::to_string(os::kPastFolderRule);
    const struct {
        mode_t folder;
        mode_t file;  // 0: as its maker's take left it
        bool secondName;
        std::string look, take;
    } cases[] = {
        {02770, 0666, false, "0 held, refusal " + std::to_string(os::kPastFolderRule) + ", note ''", refused},
        {02770, 0662, true, "0 held, refusal " + std::to_string(os::kPastFolderRule) + ", note ''", refused},
        {02775, 0666, false, "0 held, refusal " + std::to_string(os::kPastFolderRule) + ", note ''", refused},
        {01777, 0666, true, "0 held, refusal " + std::to_string(os::kPastFolderRule) + ", note ''", refused},
        {02770, 0, false, "1 held, refusal 0, note 'Sicherung an Arbeitsplatz PC1'", "all held"},
        {02770, 0, true, "1 held, refusal 0, note 'Sicherung an Arbeitsplatz PC1'", "all held"},
        // Readable by every member, writable by its maker only: looked at, not taken.
        {01777, 0, false, "1 held, refusal 0, note 'Sicherung an Arbeitsplatz PC1'", "refused " + std::to_string(EACCES)},
    };
    const std::string link = (folder_ / "ANDERER.NAM").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::octal(c.file) + " in " + testsupport::octal(c.folder) +
                     (c.secondName ? " with a second name" : ""));
        fs::remove(file_);
        fs::remove(link);
        ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), c.folder), 0);
        ASSERT_EQ(runAs(kUserA,
                        [&] {
                            os::LockSlot slot;
                            return slot.take(file_, 1) && slot.note("Sicherung an Arbeitsplatz PC1") ? std::string("noted")
                                                                                                     : std::string("not noted");
                        }),
                  "noted");
        if (c.file != 0) {
            ASSERT_EQ(::chmod(file_.c_str(), c.file), 0);
        }
        if (c.secondName) {
            ASSERT_EQ(::link(file_.c_str(), link.c_str()), 0);
        }
        // The first member's program holds the slot meanwhile.
        const int holder = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_len = 1;
        ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &fl), 0);
        EXPECT_EQ(runAs(kUserB,
                        [&] {
                            int refusal = -1;
                            const std::vector<int> held = os::LockSlot().heldByOthers(file_, 4, &refusal);
                            return std::to_string(held.size()) + " held, refusal " + std::to_string(refusal) +
                                   ", note '" + os::LockSlot::noteOf(file_, 0) + "'";
                        }),
                  c.look);
        EXPECT_EQ(runAs(kUserB, [&] { return std::to_string(os::LockSlot().othersHeld(file_, 4)); }), c.look.substr(0, 1));
        EXPECT_EQ(runAs(kUserB, [&] { return takeSlot(file_, 1); }), c.take);
        ::close(holder);
    }
    fs::remove(link);
}

// A file of the first user's that the second may not open (made so before files took
// their folder's rights) is refused with the reason, not taken for every slot held; its
// owner's next open takes it as it is and keeps its rights: a file found at the name may
// be another file of his.
TEST_F(SharedFileUsers, AFileTheSecondMayNotOpenIsRefusedAndKeepsItsRights) {
    ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    ASSERT_EQ(runAs(kUserA, [&] { return takeSlot(file_); }), "slot 0");
    ASSERT_EQ(::chmod(file_.c_str(), 0644), 0);
    EXPECT_EQ(runAs(kUserB, [&] { return takeSlot(file_); }), "refused " + std::to_string(EACCES));
    // Reading who holds a slot needs no write.
    EXPECT_EQ(runAs(kUserB, [&] { return std::to_string(os::LockSlot().othersHeld(file_, 4)); }), "0");
    EXPECT_EQ(runAs(kUserA, [&] { return takeSlot(file_); }), "slot 0");
    EXPECT_EQ(testsupport::permissionsOf(file_), mode_t(0644));
    EXPECT_EQ(runAs(kUserB, [&] { return takeSlot(file_); }), "refused " + std::to_string(EACCES));
}

// A member's table, made under umask 077 so that only the office's group reads it, that a
// colleague renames to the lock file's name (or that comes there in the moment between a
// look at the name and an open): the member's next take opens it as the lock file, and
// it keeps its rights, never given those of the folder, which would let everybody read
// it. Nothing the program found at a name gets rights; only what it made there.
TEST_F(SharedFileUsers, AFileOfTheMembersRenamedToTheLockFilesNameKeepsItsRights) {
    const std::string table = (folder_ / "KUNDEN.DBF").string();
    for (const mode_t folderMode : {mode_t(02775), mode_t(02770)}) {
        SCOPED_TRACE(testsupport::octal(folderMode));
        fs::remove(file_);
        fs::remove(table);
        ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), folderMode), 0);
        ASSERT_EQ(runAs(kUserA,
                        [&] {
                            const int fd = os::createNewFile(table, O_WRONLY | O_CLOEXEC);
                            if (fd < 0) return std::string("not made");
                            ::close(fd);
                            return testsupport::octal(testsupport::permissionsOf(table));
                        },
                        077),
                  testsupport::octal(0660));
        ASSERT_EQ(runAs(kUserB, [&] { return std::to_string(::rename(table.c_str(), file_.c_str())); }), "0");
        EXPECT_EQ(runAs(kUserA, [&] { return takeSlot(file_); }), "slot 0");
        EXPECT_EQ(testsupport::permissionsOf(file_), mode_t(0660)) << "the table was given the folder's rights";
    }
}

// A folder everybody writes and nobody clears of another's files (1777, as /tmp), of
// root's: a job's folder the first member makes there, whose own group is not the
// office's, is one the second member puts his printout in too, once the office's group
// is told (the group of the master data folder, as the start tells it).
TEST_F(SharedFileUsers, AFolderAMemberOfAGroupOfHisOwnMakesWhereEverybodyWritesServesTheOther) {
    const fs::path master = dir_.path() / "STAMM";
    fs::create_directories(master);
    ASSERT_EQ(::chown(master.c_str(), 0, testsupport::kOfficeGroup), 0);
    ASSERT_EQ(::chmod(master.c_str(), 02770), 0);
    ASSERT_EQ(::chown(folder_.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
    const std::string job = (folder_ / "A10000").string();
    ASSERT_EQ(runAs(testsupport::kUserAOfOwnGroup,
                    [&] {
                        if (!os::takeOfficeGroupOf(master.string())) return std::string("no office's group");
                        return os::makeFolder(job) == os::code::kOk ? std::string("made") : std::string("no folder");
                    }),
              "made");
    EXPECT_EQ(runAs(kUserB,
                    [&] {
                        const int fd = os::createNewFile(job + "/RE-10000.PDF", O_WRONLY | O_CLOEXEC);
                        if (fd < 0) return std::string(errno == EACCES ? "refused" : "failed");
                        ::close(fd);
                        return std::string("made");
                    }),
              "made")
        << "the folder the first made: " << [&] {
               struct stat st {};
               ::stat(job.c_str(), &st);
               return testsupport::octal(st.st_mode & 07777) + " of group " + std::to_string(st.st_gid);
           }();
}

// Two members under umask 022 or 077 print into the same new customers' folders at once, each
// making the folder where it is missing: whoever made it, the other's printout is put in
// it (the folder is the group's from its first moment, as a lock file is).
TEST_F(SharedFileUsers, TwoMembersMakingOneNewFolderAtOnceBothWriteInIt) {
    ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    constexpr int kFolders = 3000;
    const auto prints = [&](const std::string& who) {
        int refused = 0;
        for (int k = 0; k < kFolders; ++k) {
            const std::string customer = (folder_ / ("K" + std::to_string(k))).string();
            if (os::makeFolderPath(customer) != 0) return std::string("no folder");
            const int fd = os::createNewFile(customer + "/" + who + ".PDF", O_WRONLY | O_CLOEXEC);
            if (fd < 0 && errno == EACCES) ++refused;
            if (fd >= 0) ::close(fd);
        }
        return std::to_string(refused) + " refused";
    };
    for (const mode_t umask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE("under umask " + testsupport::octal(umask));
        for (const auto& e : fs::directory_iterator(folder_)) fs::remove_all(e.path());
        const std::vector<std::string> answers = testsupport::runTogetherAs({
            {kUserA, [&] { return prints("A"); }, umask},
            {kUserB, [&] { return prints("B"); }, umask},
        });
        EXPECT_EQ(answers[0], "0 refused");
        EXPECT_EQ(answers[1], "0 refused");
    }
}

// A customer's folder the program makes deep below a configured folder, inside a sticky
// folder the group writes (3770, 1770, made so by hand, or by an older version: the start
// looks only one below the configured folders): not sticky, so that the second member
// writes his printout anew over the first's there, under umask 022 and 077.
TEST_F(SharedFileUsers, AFolderMadeInsideAStickyFolderTheGroupWritesLetsEveryMemberReplaceTheOthersFiles) {
    for (const mode_t stickyMode : {mode_t(03770), mode_t(01770)})
        for (const mode_t umask : {mode_t(022), mode_t(077)}) {
            SCOPED_TRACE(testsupport::octal(stickyMode) + " under umask " + testsupport::octal(umask));
            fs::remove_all(folder_);
            const fs::path customers = folder_ / "2026" / "KUNDEN";
            fs::create_directories(customers);
            for (const fs::path& f : {folder_, folder_ / "2026", customers}) {
                ASSERT_EQ(::chown(f.c_str(), 0, testsupport::kOfficeGroup), 0);
                ASSERT_EQ(::chmod(f.c_str(), f == customers ? stickyMode : mode_t(02770)), 0);
            }
            const std::string customer = (customers / "MEIER" / "2026").string(), printout = customer + "/KA10000.PDF";
            const auto prints = [&](const std::string& text) {
                if (os::makeFolderPath(customer) != 0) return std::string("no folder");
                return os::writeWholeSharedFileCode(printout, text) == os::code::kOk ? std::string("written")
                                                                                     : std::string("nicht geschrieben");
            };
            ASSERT_EQ(runAs(kUserA, [&] { return prints("A"); }, umask), "written");
            for (const fs::path& made : {customers / "MEIER", fs::path(customer)}) {
                struct stat st {};
                ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
                EXPECT_FALSE(os::groupWritesSticky(st.st_mode)) << made << " " << testsupport::octal(st.st_mode & 07777);
            }
            EXPECT_EQ(runAs(kUserB, [&] { return prints("B"); }, umask), "written");
        }
}

// A colleague swaps at the lock file's name, again and again, a fifo the second member
// may not open with a lock file he may: a take is refused for its rights only where the
// file it looked at refuses them, never because a fifo stood there a moment before.
TEST_F(SharedFileUsers, AFifoSwappedForALockFileInTheMomentOfATakeIsNoRefusalOfItsRights) {
    ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    auto* swapsLeft = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(static_cast<void*>(swapsLeft), MAP_FAILED);
    new (swapsLeft) std::atomic<int>(4000);
    const std::string fifo = file_ + ".fifo", lock = file_ + ".lock";
    const std::vector<std::string> answers = testsupport::runTogetherAs({
        {kUserA,
         [&] {
             for (; swapsLeft->load() > 0; --*swapsLeft) {
                 ::mkfifo(fifo.c_str(), 0600);
                 ::rename(fifo.c_str(), file_.c_str());
                 const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
                 if (fd >= 0) {
                     ::fchmod(fd, 0660);
                     ::close(fd);
                 }
                 ::rename(lock.c_str(), file_.c_str());
             }
             return std::string("done");
         },
         077},
        {kUserB,
         [&] {
             int refused = 0;
             while (swapsLeft->load() > 0)
                 if (os::LockSlot slot; !slot.take(file_, 1) && slot.refusal() == EACCES) ++refused;
             return std::to_string(refused);
         },
         077},
    });
    EXPECT_EQ(answers[0], "done");
    EXPECT_EQ(answers[1], "0") << "takes refused for the rights of a fifo no longer there";
    ::munmap(swapsLeft, sizeof(std::atomic<int>));
}

}  // namespace
