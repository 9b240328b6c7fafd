// The installation on a mount that keeps its locks on each computer is held for one
// workstation by VEQEIN.LCK, which names it by its id and its computer name together:
// another start of the workstation, running, finds it held, and takes it over only once
// that start has ended without letting go. Whoever can't see the holder's process finds
// it held and leaves it as it is: a clone of the computer (its name, another id), a
// renamed clone that kept the id, a program sharing the id and the name in a process
// namespace of its own (a container made from the same image), and the second of two
// such containers, each program process 1.
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/workstation.h"
#include "frame/alleinbetrieb.h"
#include "frame_fixture.h"
#include "os/mounts.h"
#include "os/sysinfo.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "support/clones.h"
#include "support/files.h"
#include "support/officeusers.h"
#include "support/tempdir.h"

namespace veq {
namespace {

class OneWorkstation : public test::FrameTest {
protected:
    testsupport::TempDir tmp;
    std::string lock;

    void SetUp() override {
        FrameTest::SetUp();
        g<Folders>().stpfad = inst.driveFolder("STAMM");
        lock = (inst.folder("STAMM") / "VEQEIN.LCK").string();
        const std::string mounts = tmp.file("mounts");
        testsupport::writeFile(mounts, "user@nas:/veq " + inst.root().string() + " fuse.sshfs rw,nosuid 0 0\n");
        os::testing::mountTableFile = mounts;
        g<DialogState>().wnr = "H9999";
    }
    void TearDown() override {
        alleinBetriebEnde();
        os::testing::mountTableFile = "/proc/self/mounts";
        FrameTest::TearDown();
    }
    // The start here, as the frame makes it: whether it holds the installation.
    bool start() {
        front.clear();
        front.expectMessage("H9999", 2);
        const bool held = alleinBetrieb();
        if (held) front.clear();  // only the first message came
        return held;
    }
    // Whether the last start was refused naming the workstation `computer`.
    bool refusedFor(const std::string& computer) const {
        const auto shown = front.messages();
        return shown.size() == 2 && shown[1].lines.at(0) == "Die Installation ist am Arbeitsplatz " + computer + " geöffnet.";
    }
};

TEST_F(OneWorkstation, AnotherStartOfThisWorkstationHoldsItUntilItEnded) {
    front.expectMessage("H9999");  // the other start's
    test::OtherWorkstation other([] { return alleinBetrieb(); });
    ASSERT_TRUE(other.held());
    const std::string written = testsupport::readFile(lock);
    EXPECT_FALSE(start()) << "held by a start that runs";
    EXPECT_TRUE(refusedFor(os::computerName()));
    EXPECT_EQ(testsupport::readFile(lock), written);
    other.release();  // ended without letting go, as a start that was killed
    EXPECT_TRUE(start()) << "taken over from a start that ended";
    EXPECT_NE(testsupport::readFile(lock), written);
    alleinBetriebEnde();
    EXPECT_FALSE(std::filesystem::exists(lock)) << "let go at the end";
}

// The lock file turned into another user's, writable by everybody, naming a workstation:
// the start names no holder from it (anybody may have written that name), tells the file
// refused with its owner and the command that mends it, and ends; the file stays.
TEST_F(OneWorkstation, ALockFileWiderThanItsFolderAllowsNamesNoHolder) {
    if (const std::string why = testsupport::whyNoOfficeUsers(inst.root()); !why.empty()) GTEST_SKIP() << why;
    testsupport::writeFile(lock, "ANDERER\n4711\n");
    ASSERT_EQ(::chown(lock.c_str(), testsupport::kUserA.uid, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(lock.c_str(), 0666), 0);
    EXPECT_FALSE(start());
    EXPECT_FALSE(refusedFor("ANDERER"));
    const auto shown = front.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].lines.at(0), "Die Datei " + os::systemName(lock) +
                                        " lässt sich nicht öffnen: sie ist weiter freigegeben (666), als ihr Ordner erlaubt");
    EXPECT_EQ(shown[1].lines.back(), "Programm wird beendet.");
    EXPECT_EQ(testsupport::readFile(lock), "ANDERER\n4711\n");
}

// A clone of this computer that sees no process of the holder's (every computer's first
// process namespace looks alike, and the holder's process number names none there)
// finds it held: one with the computer's name and an id of its own, and one renamed
// that kept the id. Renaming needs a name namespace of its own (root): without it that
// case is skipped.
TEST_F(OneWorkstation, AClonedComputerThatSeesNoProcessOfTheHoldersFindsItHeld) {
    const struct {
        const char* what;
        std::string localFolder;  // the folder of the clone's id
        std::string computer;     // its name, where it was renamed
    } clones[] = {
        {"a clone with the computer's name and an id of its own", inst.driveFolder("LOCAL2"), ""},
        {"a renamed clone that kept the id", inst.driveFolder("LOCAL"), "ANDERER"},
    };
    for (const auto& c : clones) {
        SCOPED_TRACE(c.what);
        if (!c.computer.empty())
            if (const std::string why = testsupport::whyNoClones(); !why.empty()) GTEST_SKIP() << why;
        std::filesystem::remove(lock);
        g<Folders>().localpfad = c.localFolder;
        front.clear();
        front.expectMessage("H9999");  // the clone's start
        test::OtherWorkstation clone([&c] {
            if (!c.computer.empty() &&
                (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(c.computer.data(), c.computer.size()) != 0))
                return false;
            return alleinBetrieb();
        });
        ASSERT_TRUE(clone.held());
        clone.release();  // its process gone from this one's sight
        const std::string written = testsupport::readFile(lock);
        g<Folders>().localpfad = inst.driveFolder("LOCAL");
        EXPECT_FALSE(start());
        EXPECT_TRUE(refusedFor(c.computer.empty() ? os::computerName() : c.computer));
        EXPECT_EQ(testsupport::readFile(lock), written);
    }
}

// Every kind of share without locks every workstation sees, under any folder the program
// writes (here the invoices', the master data folder on a disk of its own), opens the
// installation for one workstation, naming the folder; a share with locks opens it as
// usual.
TEST_F(OneWorkstation, AnyWrittenFolderOnAShareWithoutLocksOpensItForOneWorkstation) {
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    const std::string fakt = inst.folder("FAKT").string();
    const struct {
        const char* device;
        const char* type;
        const char* options;
        bool single;
    } shares[] = {
        {"//nas/veq", "cifs", "rw,vers=3.0,nobrl", true},  {"//nas/veq", "smb3", "rw,nobrl,vers=3.1.1", true},
        {"veq", "9p", "rw,trans=virtio", true},             {"veq", "virtiofs", "rw,relatime", true},
        {"veq", "vboxsf", "rw,nodev", true},                {"gluster:/veq", "glusterfs", "rw", true},
        {"gluster:/veq", "fuse.glusterfs", "rw", true},     {"server:/veq", "nfs", "rw,vers=3,nolock", true},
        {"user@nas:/veq", "fuse.sshfs", "rw,nosuid", true}, {"//nas/veq", "cifs", "rw,vers=3.0", false},
        {"//nas/veq", "smb3", "rw,vers=3.1.1", false},      {"server:/veq", "nfs4", "rw,vers=4.2", false},
    };
    for (const auto& share : shares) {
        SCOPED_TRACE(std::string(share.type) + " " + share.options);
        testsupport::writeFile(os::testing::mountTableFile, "/dev/vda / ext4 rw 0 0\n" + std::string(share.device) +
                                                                " " + fakt + " " + share.type + " " +
                                                                share.options + " 0 0\n");
        front.clear();
        if (share.single) front.expectMessage("H9999");
        EXPECT_TRUE(alleinBetrieb());
        const auto shown = front.messages();
        EXPECT_EQ(std::filesystem::exists(lock), share.single);
        if (share.single) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].lines.at(0),
                      "Der Ordner " + g<Folders>().faktpfad + " liegt auf " + share.type + " auf " + fakt + ":");
        } else {
            EXPECT_TRUE(shown.empty());
        }
        alleinBetriebEnde();
    }
}

// A file system type the program knows neither for one of one computer nor for a share
// whose locks every workstation sees (a cluster's with its locks kept on each node
// among them) is told at the start, with its type and mount point, and opens the
// installation for one workstation; once the firm's settings name the type as a share
// with shared locks, it opens as usual.
TEST_F(OneWorkstation, AnUnknownFileSystemIsToldAndOpensForOneWorkstationUntilTheFirmNamesIt) {
    g<Folders>().faktpfad = inst.driveFolder("FAKT");
    const std::string fakt = inst.folder("FAKT").string();
    const struct {
        const char* type;
        const char* options;
        const char* named;  // the firm's SPERRFS
        bool single;
    } cases[] = {
        {"lustre", "rw", "", true},          {"afs", "rw", "", true},          {"davfs", "rw", "", true},
        {"ncpfs", "rw", "", true},           {"autofs", "rw,fd=5", "", true},  {"gfs2", "rw,localflocks", "", true},
        {"ocfs2", "rw,localflocks", "", true}, {"lustre", "rw", "afs, lustre", false}, {"gfs2", "rw", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.options + " named " + c.named);
        testsupport::writeFile(os::testing::mountTableFile,
                               "/dev/vda / ext4 rw 0 0\nveq " + fakt + " " + c.type + " " + c.options + " 0 0\n");
        g<FirmSettings>().sperrfs = c.named;
        front.clear();
        if (c.single) front.expectMessage("H9999");
        EXPECT_TRUE(alleinBetrieb());
        const auto shown = front.messages();
        EXPECT_EQ(std::filesystem::exists(lock), c.single);
        if (c.single) {
            ASSERT_EQ(shown.size(), 1u);
            const std::string told = std::string(c.options).find("localflocks") != std::string::npos
                                         ? "Der Ordner " + g<Folders>().faktpfad + " liegt auf " + c.type + " auf " +
                                               fakt + ":"
                                         : "Der Ordner " + g<Folders>().faktpfad +
                                               " liegt auf einem Dateisystem des Typs " + c.type + " (eingehängt auf " +
                                               fakt + "),";
            EXPECT_EQ(shown[0].lines.at(0), told);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        alleinBetriebEnde();
    }
    g<FirmSettings>().sperrfs.clear();
}

// Without its id a workstation can't tell its own lock file from a clone's: the start
// says why and ends, and makes no lock file.
TEST_F(OneWorkstation, AWorkstationWithoutItsIdSaysSoAndEnds) {
    g<Folders>().localpfad.clear();
    EXPECT_FALSE(start());
    const auto shown = front.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].lines.at(0), "Die Kennung dieses Arbeitsplatzes lässt sich nicht lesen oder anlegen:");
    EXPECT_EQ(shown[1].lines.at(2), "Programm wird beendet.");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(lock)));
}

TEST_F(OneWorkstation, AClonedComputerOrAContainerOfTheSameImageFindsItHeld) {
    if (const std::string why = testsupport::whyNoClones(); !why.empty()) GTEST_SKIP() << why;
    const std::string ownId = inst.driveFolder("LOCAL"), otherId = inst.driveFolder("LOCAL2");
    const struct {
        const char* what;
        std::string localFolder;  // the folder of the clone's id
    } clones[] = {
        {"a clone of this computer: its name, an id of its own", otherId},
        {"a container of the same image: the name and the id", ownId},
    };
    ASSERT_TRUE(start());
    const std::string written = testsupport::readFile(lock);
    for (const auto& c : clones) {
        SCOPED_TRACE(c.what);
        const std::string computer = os::computerName();
        const pid_t clone = testsupport::startClone(computer, [&] {
            g<Folders>().localpfad = c.localFolder;
            // 0: refused, naming this computer; 1: taken over; 2: refused otherwise.
            return start() ? 1 : refusedFor(computer) ? 0 : 2;
        });
        EXPECT_EQ(testsupport::exitCodeOf(clone), 0) << "0 refused, 1 taken over, 2 refused saying something else";
        EXPECT_EQ(testsupport::readFile(lock), written) << "the holder's file stays";
    }
    alleinBetriebEnde();
    EXPECT_FALSE(std::filesystem::exists(lock)) << "the holder lets go at its end";
}

// Two containers made from one image, each program process 1 under the same name and
// id: the second finds the installation held by the first.
TEST_F(OneWorkstation, TheSecondOfTwoContainersOfOneImageFindsItHeld) {
    if (const std::string why = testsupport::whyNoClones(); !why.empty()) GTEST_SKIP() << why;
    const std::string computer = os::computerName();
    int ready[2], stop[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t first = testsupport::startClone(computer, [&] {
        ::close(ready[0]);
        ::close(stop[1]);
        const char held = start() ? 'J' : 'N';
        (void)!::write(ready[1], &held, 1);
        char go;
        (void)!::read(stop[0], &go, 1);  // holds it until the test lets go
        return 0;
    });
    ::close(ready[1]);
    ::close(stop[0]);
    char held = '?';
    (void)!::read(ready[0], &held, 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'J') << "the first container holds it";
    const std::string written = testsupport::readFile(lock);
    const pid_t second = testsupport::startClone(computer, [&] { return start() ? 1 : refusedFor(computer) ? 0 : 2; });
    EXPECT_EQ(testsupport::exitCodeOf(second), 0) << "0 refused, 1 taken over, 2 refused saying something else";
    EXPECT_EQ(testsupport::readFile(lock), written);
    (void)!::write(stop[1], "x", 1);  // a word, not the pipe's end: the clone's maker holds that open too
    ::close(stop[1]);
    EXPECT_EQ(testsupport::exitCodeOf(first), 0);
}

// A container restarted runs its program in a new process namespace: the lock file its
// killed start left names this workstation by its id and its name, no start of this
// computer holds it any more, and the new start takes it back.
TEST_F(OneWorkstation, ARestartedContainerTakesBackItsOwnLock) {
    if (const std::string why = testsupport::whyNoClones(); !why.empty()) GTEST_SKIP() << why;
    const std::string computer = os::computerName();
    // Killed while it held it: ended without letting go.
    const pid_t before = testsupport::startClone(computer, [&] { return start() ? 0 : 1; });
    ASSERT_EQ(testsupport::exitCodeOf(before), 0) << "the container's first start held it";
    const std::string written = testsupport::readFile(lock);
    const pid_t after = testsupport::startClone(computer, [&] { return start() ? 0 : refusedFor(computer) ? 1 : 2; });
    EXPECT_EQ(testsupport::exitCodeOf(after), 0) << "0 taken back, 1 refused naming this computer, 2 refused otherwise";
    EXPECT_NE(testsupport::readFile(lock), written);
}

// Starts of this workstation begun at one moment over the lock file a crashed start
// left: one of them opens the installation, the others find it held.
TEST_F(OneWorkstation, OfStartsAtOnceOverACrashedStartsLockOneOpens) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove(lock);
        const pid_t crashed = ::fork();
        if (crashed == 0) ::_exit(start() ? 0 : 1);  // ended without letting go
        ASSERT_EQ(testsupport::exitCodeOf(crashed), 0);
        int go[2], looked[2], end[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(looked), 0);
        ASSERT_EQ(::pipe(end), 0);
        std::vector<pid_t> starts;
        for (int n = 0; n < 8; ++n) {
            const pid_t p = ::fork();
            if (p == 0) {
                ::close(go[1]);
                ::close(looked[0]);
                ::close(end[1]);
                char word;
                (void)!::read(go[0], &word, 1);
                bool opened = false;
                try {
                    front.clear();
                    front.expectMessage("H9999", 2);
                    opened = alleinBetrieb();
                } catch (const std::exception&) {
                    opened = false;  // a message of another kind: not opened
                }
                (void)!::write(looked[1], "x", 1);
                (void)!::read(end[0], &word, 1);  // held until every start has looked
                ::_exit(opened ? 1 : 0);
            }
            starts.push_back(p);
        }
        ::close(go[0]);
        ::close(looked[1]);
        ::close(end[0]);
        (void)!::write(go[1], "xxxxxxxx", 8);
        char words[8];
        for (std::size_t got = 0; got < sizeof words;) {
            const ssize_t n = ::read(looked[0], words + got, sizeof words - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(looked[0]);
        ::close(go[1]);
        ::close(end[1]);
        int opened = 0;
        for (const pid_t p : starts) opened += testsupport::exitCodeOf(p);
        EXPECT_EQ(opened, 1);
    }
}

}  // namespace
}  // namespace veq
