// A one-slot lock file in a shared folder on a share whose folder lock is only the
// workstation's own: an NFS share mounted with local_lock=flock keeps each flock on the
// client that took it, while the byte-range locks of the slots go to the server. flock on
// the folder then succeeds at every workstation at once, and the changes of the folder's
// names go unserialised between workstations though each taker holds "the" folder lock.
// Here each taker stands for a workstation of its own: its flock on a folder succeeds and
// keeps nobody else out, and the mount table names the folder's share so mounted. While
// a colleague plants (slotrace.h) the slot never has two holders at once.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

#include "os/mounts.h"
#include "slotrace.h"
#include "support/files.h"
#include "support/tempdir.h"

// As on a share mounted local_lock=flock seen from several workstations: a folder's
// flock is granted, and another workstation's flock on it is granted too.
extern "C" int flock(int fd, int operation) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return 0;
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

namespace {

TEST(FolderLockOfOneWorkstationOnly, AOneSlotLockNeverHasTwoHoldersWhileAColleaguePlantsFifos) {
    const testsupport::TempDir dir;
    const std::string mounts = dir.file("mounts");
    testsupport::writeFile(mounts, "server:/veq " + dir.path().string() + " nfs4 rw,relatime,local_lock=flock 0 0\n");
    os::testing::mountTableFile = mounts;
    const testsupport::SlotRace race = testsupport::raceForOneSlot(dir, dir.file("ARCHIV.LCK"), 6, 20000, 50);
    EXPECT_GT(race.takes, 0);
    EXPECT_EQ(race.twoHolders, 0) << "two holders " << race.twoHolders << " times of " << race.takes << " takes";
    EXPECT_EQ(race.otherRefusals, 0);
    os::testing::mountTableFile = "/proc/self/mounts";
}

}  // namespace
