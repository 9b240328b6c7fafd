// Files in a folder others write too: a link planted at any name the program writes
// there (a work file's, the file's own, a lock file's) before it writes is never written
// through: the file it points at stays as it was, nothing is made where a dangling one
// points, and the name written is a file, not the link. A file put in place of one of
// this user's keeps that one's permissions (read from the entry itself, never through a
// link), one put in place of anything else its folder's; a copy has its source's, never
// more readers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "os/error.h"
#include "os/filetools.h"
#include "os/folderrights.h"
#include "os/listing.h"
#include "os/lockslot.h"
#include "os/workfile.h"
#include "os/sysinfo.h"
#include "support/clones.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/scopedhook.h"
#include "temp_install.h"

namespace {

using testsupport::permissionsOf;
using testsupport::plantLink;

class WorkFiles : public TempInstall {
protected:
    // A colleague's file outside the shared folder, and a name there that is not yet:
    // what a planted link points at.
    std::string victim, absent;
    void SetUp() override {
        TempInstall::SetUp();
        folder("VEQ");
        victim = touch("home/kollege/brief.txt");
        fs::permissions(victim, fs::perms(0640));
        absent = at("home/kollege/neu.txt");
    }
    void expectUntouched() const {
        EXPECT_EQ(testsupport::readFile(victim), "x");
        EXPECT_EQ(permissionsOf(victim), 0640u);
        EXPECT_FALSE(fs::exists(fs::symlink_status(absent))) << "made through a dangling link";
    }
};

void writeThrough(int fd, const char* text) {
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const auto n = static_cast<ssize_t>(std::strlen(text));
    EXPECT_EQ(::write(fd, text, static_cast<std::size_t>(n)), n);
    ::close(fd);
}

// Each kind of write, with a link planted before it at the name it writes first: to the
// colleague's file, and dangling.
TEST_F(WorkFiles, NoWriteGoesThroughALinkPlantedAtAnyNameItWrites) {
    touch("VEQ/SICH/PERSDAT.DBF");
    const struct {
        const char* what;
        std::string planted;  // below the installation
        const char* written;  // the name that holds what was written
        std::function<void()> write;
    } writes[] = {
        {"a work file", "VEQ/T.~1_0.DBF", "VEQ/T.~1_0.DBF",
         [this] { writeThrough(os::createWorkFile(at("VEQ/T.~1_0.DBF"), O_WRONLY | O_CLOEXEC), "neu"); }},
        {"a whole file at its work name", os::workNameBeside("VEQ/VEQ.XPF", ".new"), "VEQ/VEQ.XPF",
         [] { EXPECT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\VEQ.XPF", "pw"), os::code::kOk); }},
        {"a whole file at its own name", "VEQ/VEQ.XPF", "VEQ/VEQ.XPF",
         [] { EXPECT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\VEQ.XPF", "pw"), os::code::kOk); }},
        {"a shared whole file at its own name", "VEQ/DRUCKER.INI", "VEQ/DRUCKER.INI",
         [] { EXPECT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\DRUCKER.INI", "x=1"), os::code::kOk); }},
        {"a copy at its work name", os::workNameBeside("VEQ/PERSDAT.DBF", ".veqtmp"), "VEQ/PERSDAT.DBF",
         [] { os::copyFileUnsynced("C:\\VEQ\\SICH\\PERSDAT.DBF", "C:\\VEQ\\PERSDAT.DBF"); }},
        {"a copy at its own name", "VEQ/PERSDAT.DBF", "VEQ/PERSDAT.DBF",
         [] { os::copyFileUnsynced("C:\\VEQ\\SICH\\PERSDAT.DBF", "C:\\VEQ\\PERSDAT.DBF"); }},
        {"a lock slot taken", "VEQ/ARCHIV.LCK", "VEQ/ARCHIV.LCK",
         [this] {
             os::LockSlot slot;
             EXPECT_TRUE(slot.take(at("VEQ/ARCHIV.LCK"), 4));
         }},
        {"a shared file appended to", "VEQ/QEXERROR.LOG", "VEQ/QEXERROR.LOG",
         [this] { writeThrough(os::openSharedFile(at("VEQ/QEXERROR.LOG"), O_WRONLY | O_APPEND | O_CLOEXEC), "log"); }},
    };
    // What a colleague may plant: a link to their file, a dangling one, and a second name
    // of their file (a hard link, where the file system lets them make one).
    const struct {
        const char* what;
        std::function<void(const std::string&)> plant;
    } plants[] = {
        {", a link to a colleague's file", [this](const std::string& name) { plantLink(victim, name); }},
        {", a dangling link", [this](const std::string& name) { plantLink(absent, name); }},
        {", a second name of a colleague's file", [this](const std::string& name) { fs::create_hard_link(victim, name); }},
    };
    for (const auto& w : writes) {
        for (const auto& p : plants) {
            SCOPED_TRACE(std::string(w.what) + p.what);
            for (const std::string& name : {w.planted, std::string(w.written)}) fs::remove(at(name));
            p.plant(at(w.planted));
            w.write();
            expectUntouched();
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at(w.written))));
            EXPECT_EQ(fs::hard_link_count(victim), 1u) << "the colleague's file is still written under the shared name";
        }
    }
}

// A lock file with a second name (a snapshot's, a colleague's link to it) is still the
// one file its holder holds: the next taker, here and in another process, finds its one
// slot held and leaves the file where it is; once let go, the slot is taken again.
TEST_F(WorkFiles, ASecondNameOfAHeldLockFileLeavesItOneFileWithOneHolder) {
    const std::string file = at("VEQ/ARCHIV.LCK");
    os::LockSlot holder;
    ASSERT_TRUE(holder.take(file, 1));
    const auto inode = [](const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t held = inode(file);
    folder("VEQ/SICH");
    fs::create_hard_link(file, at("VEQ/SICH/ARCHIV.LCK"));
    os::LockSlot next;
    EXPECT_FALSE(next.take(file, 1));
    EXPECT_EQ(next.refusal(), 0) << "refused, not held";
    EXPECT_EQ(inode(file), held) << "the held lock file was made anew";
    const pid_t child = ::fork();
    if (child == 0) {
        os::LockSlot other;
        ::_exit(other.take(file, 1) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process took the held slot";
    EXPECT_EQ(inode(file), held);
    holder.release();
    EXPECT_TRUE(next.take(file, 1));
}

// A placing on a file system that can't give a name only where none stands (the file made
// under its work name, given its name beside it, the work name then removed) ended at each
// of its steps: the next open of the name takes what it left, and where it left the file
// with both names, it is that file, its work name gone, one file with one name.
TEST_F(WorkFiles, APlacingEndedAtEachStepLeavesAFileTheNextOpenTakes) {
    const std::string file = at("VEQ/ARCHIV.LCK");
    bool bothNamesMet = false;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("ended before change " + std::to_string(step));
        fs::remove(file);
        const pid_t child = ::fork();
        if (child == 0) {
            os::testing::withoutNoReplace = true;
            int changes = 0;
            os::testing::beforeOwnChange = [&] {
                if (++changes == step) ::_exit(3);
            };
            ::_exit(os::openSharedFile(file, O_RDWR | O_CLOEXEC) >= 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const bool ended = WEXITSTATUS(status) == 3;
        if (!ended) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
        }
        struct stat left {};
        const bool twoNames = ::lstat(file.c_str(), &left) == 0 && left.st_nlink == 2;
        bothNamesMet = bothNamesMet || twoNames;
        const int fd = os::openSharedFile(file, O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        struct stat opened {};
        ASSERT_EQ(::fstat(fd, &opened), 0);
        EXPECT_EQ(opened.st_nlink, 1u);
        EXPECT_TRUE(os::stillAt(fd, file));
        if (twoNames) {
            EXPECT_EQ(opened.st_ino, left.st_ino) << "the placed file was made anew";
        }
        ::close(fd);
        os::LockSlot slot;
        EXPECT_TRUE(slot.take(file, 1));
        if (!ended) break;
    }
    EXPECT_TRUE(bothNamesMet) << "no placing was ended between its two names";
}

// A colleague's process placing a file where the file system can't give a name only where
// none stands (its work name linked to the name, then taken away), and a look at the
// name's count of names meanwhile: at each step of the look the placer takes its work
// name away, or the look does first. Either way the file has its name alone: never a
// second name, the file the placer made, with one name, and the placer's open succeeds.
// A second name of somebody else's stays one.
TEST_F(WorkFiles, ALookAtANameWhileAColleaguePlacesTheFileFindsItsOneName) {
    const std::string file = at("VEQ/T.JNL");
    bool lastStep = false;
    for (int releaseAt = 0; !lastStep; ++releaseAt) {
        SCOPED_TRACE("the placer ends its placing at step " + std::to_string(releaseAt) + " of the look");
        fs::remove(file);
        int ready[2], go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            os::testing::withoutNoReplace = true;
            os::testing::beforeOwnChange = [&] {
                char c = 'c';
                if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(4);
            };
            ::_exit(os::openSharedFile(file, O_RDWR | O_CLOEXEC) >= 0 ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        char c = 0;
        // The placer goes on to the change that takes its work name away.
        struct stat placed{};
        for (;;) {
            ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the placer ended before its file had both names";
            if (::lstat(file.c_str(), &placed) == 0 && placed.st_nlink == 2) break;
            ASSERT_EQ(::write(go[1], "g", 1), 1);
        }
        // Let go once: it takes its work name away and ends.
        bool released = false;
        const auto release = [&] {
            if (released) return;
            released = true;
            EXPECT_EQ(::write(go[1], "g", 1), 1);
            while (::read(ready[0], &c, 1) == 1) EXPECT_EQ(::write(go[1], "g", 1), 1);
        };
        int step = 0;
        const auto atStep = [&] {
            if (step++ == releaseAt) release();
        };
        struct stat seen{};
        const int fd = os::openLookedAt(file, O_RDWR | O_CLOEXEC, seen);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        os::Names names = os::Names::Second;
        {
            const testsupport::ScopedHook counted(os::testing::beforeNamesCounted,
                                                  std::function<void(const std::string&)>([&](const std::string&) { atStep(); }));
            const testsupport::ScopedHook looked(os::testing::beforeWorkNameLooked,
                                                 std::function<void(const std::string&)>([&](const std::string&) { atStep(); }));
            const testsupport::ScopedHook changed(os::testing::beforeOwnChange, std::function<void()>(atStep));
            names = os::namesOf(fd, file);
        }
        lastStep = !released;
        release();
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(ready[0]);
        ::close(go[1]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the placer's open failed";
        EXPECT_EQ(names, os::Names::Sole) << "the file being placed was taken for a second name";
        struct stat now{};
        ASSERT_EQ(::fstat(fd, &now), 0);
        EXPECT_EQ(now.st_nlink, 1u);
        EXPECT_EQ(now.st_ino, placed.st_ino) << "the placed file was made anew";
        EXPECT_TRUE(os::stillAt(fd, file));
        ::close(fd);
    }
    // A second name of another file at the name stays one, and stays.
    const std::string other = touch("VEQ/U.JNL");
    fs::remove(file);
    fs::create_hard_link(other, file);
    struct stat seen{};
    const int fd = os::openLookedAt(file, O_RDWR | O_CLOEXEC, seen);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(os::namesOf(fd, file), os::Names::Second);
    EXPECT_TRUE(fs::exists(other));
    ::close(fd);
}

// A file a colleague removes from its name at the moment its names are counted (the last
// opener of a table taking its journal away) is gone, never a second name: an open of
// the name looks again and finds nothing there.
TEST_F(WorkFiles, AFileRemovedAtTheLookIsGoneNotASecondName) {
    const std::string file = touch("VEQ/T.JNL");
    struct stat seen{};
    const int fd = os::openLookedAt(file, O_RDWR | O_CLOEXEC, seen);
    ASSERT_GE(fd, 0);
    const auto removeByAColleague = [&] {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(os::removeSeen(file, os::Entry::of(seen)) == 0 ? 0 : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    {
        bool once = false;
        const testsupport::ScopedHook counted(os::testing::beforeNamesCounted,
                                              std::function<void(const std::string&)>([&](const std::string&) {
                                                  if (!std::exchange(once, true)) removeByAColleague();
                                              }));
        EXPECT_EQ(os::namesOf(fd, file), os::Names::Gone);
    }
    ::close(fd);
    // Removed between the look and the count of an open: nothing at the name.
    touch("VEQ/T.JNL");
    bool removed = false;
    const testsupport::ScopedHook counted(os::testing::beforeNamesCounted,
                                          std::function<void(const std::string&)>([&](const std::string&) {
                                              if (std::exchange(removed, true)) return;
                                              seen = {};
                                              ASSERT_EQ(::lstat(file.c_str(), &seen), 0);
                                              removeByAColleague();
                                          }));
    bool secondName = false;
    EXPECT_EQ(os::openRegular(file, O_RDONLY | O_CLOEXEC, secondName), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(secondName);
}

// A second name planted at a lock file's name for a file of the office that another
// workstation holds open (a table, with the engine's lock on it) is never taken for the
// lock file: the slot is refused as held, and nothing is written into the table.
TEST_F(WorkFiles, ASecondNameOfAnotherHeldFileIsNeverWrittenAsTheLockFile) {
    const std::string table = at("VEQ/KUNDEN.DBF");
    {
        const std::string records(8192, 'R');
        const int fd = ::open(table.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0660);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, records.data(), records.size()), static_cast<ssize_t>(records.size()));
        ::close(fd);
    }
    const int open = ::open(table.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(open, 0);
    struct flock held {};
    held.l_type = F_RDLCK;
    held.l_whence = SEEK_SET;
    held.l_start = 1000000000;
    held.l_len = 1;
    ASSERT_EQ(::fcntl(open, F_OFD_SETLK, &held), 0);
    fs::create_hard_link(table, at("VEQ/SICHLAUF.LCK"));
    os::LockSlot slot;
    if (slot.take(at("VEQ/SICHLAUF.LCK"), 1)) slot.note("Sicherung an Arbeitsplatz X");
    EXPECT_FALSE(slot.held()) << "the table was taken as the lock file";
    EXPECT_EQ(slot.refusal(), 0) << "refused as held";
    EXPECT_TRUE(testsupport::readFile(table) == std::string(8192, 'R')) << "the lock's note was written into the table";
    slot.release();
    ::close(open);
}

// Counting who holds the slots of a lock file only reads it: a link at its name is
// neither followed nor replaced, and a missing file is not made.
TEST_F(WorkFiles, CountingTheHoldersOfALockFileMakesNothing) {
    for (const std::string& target : {victim, absent}) {
        SCOPED_TRACE(target == victim ? "a link to a colleague's file" : "a dangling link");
        fs::remove(at("VEQ/VEQLISTE.LCK"));
        plantLink(target, at("VEQ/VEQLISTE.LCK"));
        EXPECT_EQ(os::LockSlot().othersHeld(at("VEQ/VEQLISTE.LCK"), 4), 0);
        expectUntouched();
        EXPECT_TRUE(fs::is_symlink(at("VEQ/VEQLISTE.LCK")));
    }
    fs::remove(at("VEQ/VEQLISTE.LCK"));
    EXPECT_EQ(os::LockSlot().othersHeld(at("VEQ/VEQLISTE.LCK"), 4), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("VEQ/VEQLISTE.LCK"))));
}

// A shared file that is there is opened, not made anew: what others wrote to it, and
// the locks they hold on it, stay.
TEST_F(WorkFiles, ASharedFileThatIsThereIsKept) {
    const std::string log = touch("VEQ/QEXERROR.LOG");
    writeThrough(os::openSharedFile(log, O_WRONLY | O_APPEND | O_CLOEXEC), "y");
    EXPECT_EQ(testsupport::readFile(log), "xy");
}

// The office's group writes the shared tables (0660); under the usual umask a file
// written over one of this user's keeps 0660, a new one gets the folder's rights, not
// what the umask gives, as does one written where a link stands (the file the link names
// is not asked), and a copy its source's, whatever the file it replaces allowed.
TEST_F(WorkFiles, AFileKeepsTheRightsOfTheFileItReplacesAndACopyThoseOfItsSource) {
    const testsupport::ScopedUmask mask(022);
    fs::permissions(at("VEQ"), fs::perms(0750));
    const std::string table = touch("VEQ/LIEFDAT.TXT");
    fs::permissions(table, fs::perms(0660));
    fs::permissions(victim, fs::perms(0600));
    plantLink(victim, at("VEQ/LINK.TXT"));
    const std::string source = touch("VEQ/LIEFDAT.DBF");
    fs::permissions(source, fs::perms(0660));
    const std::string older = touch("VEQ/SICH/LIEFDAT.DBF");
    fs::permissions(older, fs::perms(0644));
    const struct {
        const char* what;
        std::function<void()> write;
        const char* written;
        mode_t rights;
    } cases[] = {
        {"written over a 0660 file", [] { EXPECT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\LIEFDAT.TXT", "neu"), os::code::kOk); }, "VEQ/LIEFDAT.TXT", 0660},
        {"written new", [] { EXPECT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\NEU.TXT", "neu"), os::code::kOk); }, "VEQ/NEU.TXT", 0640},
        {"written where a link to a 0600 file stands", [] { EXPECT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\LINK.TXT", "neu"), os::code::kOk); },
         "VEQ/LINK.TXT", 0640},
        {"a 0660 source copied over a 0644 copy",
         [] { os::copyFileUnsynced("C:\\VEQ\\LIEFDAT.DBF", "C:\\VEQ\\SICH\\LIEFDAT.DBF"); }, "VEQ/SICH/LIEFDAT.DBF", 0660},
        {"a 0660 source copied new", [] { os::copyFileUnsynced("C:\\VEQ\\LIEFDAT.DBF", "C:\\VEQ\\SICH\\KOPIE.DBF"); },
         "VEQ/SICH/KOPIE.DBF", 0660},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        EXPECT_FALSE(fs::is_symlink(at(c.written)));
        EXPECT_EQ(permissionsOf(at(c.written)), c.rights);
    }
    EXPECT_EQ(permissionsOf(victim), 0600u);
}

// A colleague puts another file of this user's (0600), or a link to one, at the name of a
// file written anew, after the program opened the file there (here: as its work file is
// made). The file written gets the rights of the file opened (0640: only the group reads
// it, in the group's folder under umask 077, where a file made new is the group's to
// write), never those of what came to the name; the file put there keeps its own.
TEST_F(WorkFiles, AFileWrittenAnewTakesTheRightsOfTheFileOpenedNotOfOnePutThereSince) {
    const testsupport::ScopedUmask mask(077);
    ASSERT_EQ(::chmod(at("VEQ").c_str(), 02770), 0);
    fs::permissions(victim, fs::perms(0600));
    for (const testsupport::Plant kind : {testsupport::Plant::OwnFile, testsupport::Plant::Link}) {
        SCOPED_TRACE(testsupport::plantName(kind));
        const std::string target = touch("VEQ/PFADE.TXT");
        fs::permissions(target, fs::perms(0640));
        bool planted = false;
        {
            const testsupport::ScopedHook plant(os::testing::beforeOwnChange, [&] {
                if (!std::exchange(planted, true)) testsupport::plantOver(target, kind, victim);
            });
            ASSERT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\PFADE.TXT", "neu"), os::code::kOk);
        }
        EXPECT_TRUE(planted);
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(testsupport::readFile(target), "neu");
        EXPECT_EQ(permissionsOf(target), 0640u);
        EXPECT_EQ(permissionsOf(victim), 0600u);
        EXPECT_EQ(testsupport::readFile(victim), "x");
    }
}

// A colleague's file (another account's) made writable by every account, at a name this
// user writes in a folder of the office's group: the file written there gets the
// folder's rights, not the colleague's.
TEST_F(WorkFiles, AFileWrittenOverAColleaguesFileGetsTheFoldersRights) {
    if (::geteuid() != 0) GTEST_SKIP() << "a colleague's file needs root to give it another owner";
    const testsupport::ScopedUmask mask(022);
    fs::permissions(at("VEQ"), fs::perms(0750));
    const std::string colleagues = touch("VEQ/R10005.PDF");
    fs::permissions(colleagues, fs::perms(0666));
    ASSERT_EQ(::chown(colleagues.c_str(), 4242, 4242), 0) << std::strerror(errno);
    ASSERT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\R10005.PDF", "neu"), os::code::kOk);
    EXPECT_EQ(permissionsOf(colleagues), 0640u);
    EXPECT_EQ(testsupport::readFile(colleagues), "neu");
}

// A copy of a file of the office's group (a group of this user's other than their own)
// is of that group too; one over a file of the user's own group as well.
TEST_F(WorkFiles, ACopyHasItsSourcesGroup) {
    const std::optional<gid_t> office = testsupport::secondGroup();
    if (!office) GTEST_SKIP() << "this user belongs to no group but their primary one";
    const std::string source = touch("VEQ/LIEFDAT.DBF");
    ASSERT_EQ(::chown(source.c_str(), static_cast<uid_t>(-1), *office), 0) << std::strerror(errno);
    fs::permissions(source, fs::perms(0640));
    touch("VEQ/SICH/LIEFDAT.DBF");
    for (const char* target : {"LIEFDAT.DBF", "NEU.DBF"}) {
        SCOPED_TRACE(target);
        os::copyFileUnsynced("C:\\VEQ\\LIEFDAT.DBF", std::string("C:\\VEQ\\SICH\\") + target);
        EXPECT_EQ(testsupport::groupOf(at(std::string("VEQ/SICH/") + target)), *office);
        EXPECT_EQ(permissionsOf(at(std::string("VEQ/SICH/") + target)), 0640u);
    }
}

// A file written over one of the office's group keeps that group, where this user may
// give it (a member of it besides their own group), rather than the user's own.
TEST_F(WorkFiles, AFileWrittenOverAnotherKeepsItsGroup) {
    const std::optional<gid_t> group = testsupport::secondGroup();
    if (!group) GTEST_SKIP() << "this user belongs to no second group to give a file";
    const std::string target = touch("VEQ/LIEFDAT.TXT");
    ASSERT_EQ(::chown(target.c_str(), static_cast<uid_t>(-1), *group), 0);
    ASSERT_NE(testsupport::groupOf(at("VEQ")), *group) << "a new file of the folder would have the group anyway";
    ASSERT_EQ(os::writeWholeSharedFileCode("C:\\VEQ\\LIEFDAT.TXT", "neu"), os::code::kOk);
    EXPECT_EQ(testsupport::groupOf(target), *group);
}

// A program's work names carry letters of its own: the same for its life, and others in
// a process forked from it, which writes beside it at once.
TEST(OwnLetters, AreAProgramsOwnForItsLifeAndAForkedChildDrawsItsOwn) {
    const std::string mine = os::ownLetters();
    EXPECT_EQ(mine.size(), 16u);
    EXPECT_EQ(mine.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos) << mine;
    EXPECT_EQ(os::ownLetters(), mine);
    EXPECT_EQ(os::workNameBeside("/v/K.DBF", ".new"), "/v/K.DBF." + os::computerName() + "-" + mine + ".new");
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string theirs = os::ownLetters();
        (void)!::write(pipe[1], theirs.data(), theirs.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    char theirs[32] = {};
    const ssize_t n = ::read(pipe[0], theirs, sizeof theirs);
    ::close(pipe[0]);
    EXPECT_EQ(testsupport::exitCodeOf(child), 0);
    ASSERT_EQ(n, 16);
    EXPECT_NE(std::string(theirs, 16), mine);
}

}  // namespace

namespace {

// The rights helpers keep the folder rule whatever their caller asks: everybody outside
// the group gets no more than the folder gives them and the umask lets through, a file
// no set-id bit; a copy under umask 077 is read by nobody outside the group, wherever
// its source is.
TEST_F(WorkFiles, NoHelperGivesEverybodyMoreThanTheFolderRuleAndTheUmask) {
    const struct {
        const char* what;
        mode_t folder, umask, asked, given;
    } cases[] = {
        {"everybody's write asked in a folder everybody reads", 02775, 022, 0666, 0664},
        {"everybody's read asked under umask 077", 02775, 077, 0644, 0640},
        {"everybody's read asked in the office's folder", 02770, 022, 0644, 0640},
        {"write for all asked in a folder all write, sticky", 01777, 022, 0666, 0664},
        {"a set-id bit and everybody's run asked", 0755, 022, 04755, 0754},
        {"no more than asked", 02775, 022, 0600, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(at("VEQ"), fs::perms(c.folder));
        const testsupport::ScopedUmask mask(c.umask);
        const std::string file = at("VEQ/NEU.TXT");
        fs::remove(file);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        EXPECT_EQ(os::giveRights(fd, c.asked, st.st_gid), 0);
        ::close(fd);
        struct stat now {};
        ASSERT_EQ(::lstat(file.c_str(), &now), 0);
        EXPECT_EQ(now.st_mode & 07777, c.given) << testsupport::octal(now.st_mode & 07777);
    }
    fs::permissions(at("VEQ"), fs::perms(0755));
}

TEST_F(WorkFiles, ACopyUnderUmask077IsReadByNobodyOutsideTheGroup) {
    const std::string source = touch("VEQ/LIEFDAT.DBF");
    fs::permissions(source, fs::perms(0644));
    for (const mode_t folder : {mode_t(0755), mode_t(02775), mode_t(01777)}) {
        SCOPED_TRACE(testsupport::octal(folder));
        fs::permissions(at("VEQ"), fs::perms(folder));
        const testsupport::ScopedUmask mask(077);
        fs::remove(at("VEQ/KOPIE.DBF"));
        os::copyFileUnsynced("C:\\VEQ\\LIEFDAT.DBF", "C:\\VEQ\\KOPIE.DBF");
        EXPECT_EQ(permissionsOf(at("VEQ/KOPIE.DBF")) & 07, 0u) << testsupport::octal(permissionsOf(at("VEQ/KOPIE.DBF")));
    }
    fs::permissions(at("VEQ"), fs::perms(0755));
}

}  // namespace

namespace {

// A fifo planted at a copy's source name is refused at once, never waited on; nothing is
// made at the target's name.
TEST_F(WorkFiles, ACopyOfAFifoIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(at("VEQ/LIEFDAT.DBF").c_str(), 0666), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(20);
        try {
            os::copyFileUnsynced("C:\\VEQ\\LIEFDAT.DBF", "C:\\VEQ\\KOPIE.DBF");
        } catch (const os::Error&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy waited on the fifo or was made";
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("VEQ/KOPIE.DBF"))));
}

}  // namespace
