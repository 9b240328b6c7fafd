// A one-slot lock file in a folder whose file system keeps no lock over the folder
// itself: an NFS share emulates flock by a byte-range lock, which a folder opened to
// read can't take (EBADF), so the changes of the folder's names go unserialised there.
// Takers take and let go of the slot in a loop while a colleague links second names of
// the lock file and plants a fifo wherever its name is missing: the slot never has two
// holders at once. A plant is left where it stands and refused, never removed by its
// name: such a removal may meet the file another taker placed there a moment ago.
// The folder's lock is refused here as that file system refuses it, by flock itself.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "os/lockslot.h"
#include "slotrace.h"
#include "support/tempdir.h"

// As on an NFS share: an exclusive flock needs a descriptor open to write, which a
// folder's never is.
// Shared by the children: how often a folder's lock was refused.
std::atomic<int>* foldersRefused = nullptr;

extern "C" int flock(int fd, int operation) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && (operation & LOCK_EX)) {
        if (foldersRefused) ++*foldersRefused;
        errno = EBADF;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

namespace {

TEST(FolderWithoutItsOwnLock, AOneSlotLockNeverHasTwoHoldersWhileAColleaguePlantsFifos) {
    const testsupport::TempDir dir;
    auto* refused = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(refused, MAP_FAILED);
    foldersRefused = new (refused) std::atomic<int>(0);
    const testsupport::SlotRace race = testsupport::raceForOneSlot(dir, dir.file("ARCHIV.LCK"), 6, 3000, 3);
    EXPECT_GT(race.takes, 0);
    EXPECT_GT(refused->load(), 0) << "the folder's lock was never asked";
    EXPECT_EQ(race.twoHolders, 0) << "of " << race.takes << " takes";
    EXPECT_EQ(race.otherRefusals, 0);
    foldersRefused = nullptr;
    ::munmap(refused, sizeof(std::atomic<int>));
}

// What a colleague planted at a missing lock file's name: the take is refused with ELOOP
// (which the message window names as the plant and its owner), and the plant stands as
// it was, nothing made through it.
TEST(FolderWithoutItsOwnLock, APlantAtALockFilesNameIsRefusedAndLeft) {
    const testsupport::TempDir dir;
    const std::string file = dir.file("ARCHIV.LCK");
    const std::string target = dir.file("ZIEL");
    std::atomic<int> refused{0};
    foldersRefused = &refused;
    struct Plant {
        const char* what;
        int (*make)(const std::string& at, const std::string& target);
    };
    const Plant plants[] = {
        {"fifo", [](const std::string& at, const std::string&) { return ::mkfifo(at.c_str(), 0666); }},
        {"dangling link", [](const std::string& at, const std::string& to) { return ::symlink(to.c_str(), at.c_str()); }},
        {"folder", [](const std::string& at, const std::string&) { return ::mkdir(at.c_str(), 0777); }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        ASSERT_EQ(plant.make(file, target), 0);
        struct stat before {};
        ASSERT_EQ(::lstat(file.c_str(), &before), 0);
        os::LockSlot slot;
        EXPECT_FALSE(slot.take(file, 1));
        EXPECT_EQ(slot.refusal(), ELOOP);
        struct stat after {};
        ASSERT_EQ(::lstat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the plant was removed";
        EXPECT_EQ(::access(target.c_str(), F_OK), -1) << "a file was made through the link";
        ASSERT_EQ(S_ISDIR(after.st_mode) ? ::rmdir(file.c_str()) : ::unlink(file.c_str()), 0);
    }
    foldersRefused = nullptr;
    EXPECT_GT(refused.load(), 0) << "the folder's lock was never asked";
}

}  // namespace
