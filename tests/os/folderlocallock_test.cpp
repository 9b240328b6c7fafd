// A one-slot lock file in a shared folder on a share whose folder lock is only the
// workstation's own: an NFS share mounted with local_lock=flock keeps each flock on the
// client that took it, while the byte-range locks of the slots go to the server. flock on
// the folder then succeeds at every workstation at once, and the changes of the folder's
// names go unserialised between workstations though each taker holds "the" folder lock.
// Here each taker stands for a workstation of its own: its flock on a folder succeeds and
// keeps nobody else out, and the mount table names the folder's share so mounted. Takers take and let go of the slot in a loop while a colleague
// links second names of the lock file and plants a fifo wherever its name is missing:
// the slot must never have two holders at once.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "os/lockslot.h"
#include "os/mounts.h"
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

struct Board {
    std::atomic<int> holders{0};
    std::atomic<int> twoHolders{0};
    std::atomic<int> takes{0};
    std::atomic<int> takersDone{0};
};

constexpr int kTakers = 6;
constexpr int kRounds = 20000;

TEST(FolderLockOfOneWorkstationOnly, AOneSlotLockNeverHasTwoHoldersWhileAColleaguePlantsFifos) {
    const testsupport::TempDir dir;
    const std::string file = dir.file("ARCHIV.LCK");
    auto* board = static_cast<Board*>(
        ::mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(board, MAP_FAILED);
    new (board) Board;
    const std::string mounts = dir.file("mounts");
    testsupport::writeFile(mounts, "server:/veq " + dir.path().string() + " nfs4 rw,relatime,local_lock=flock 0 0\n");
    os::testing::mountTableFile = mounts;
    {
        os::LockSlot first;
        ASSERT_TRUE(first.take(file, 1));
    }
    std::vector<pid_t> children;
    for (int t = 0; t < kTakers; ++t) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(120);
            for (int round = 0; round < kRounds; ++round) {
                os::LockSlot slot;
                if (!slot.take(file, 1)) continue;
                ++board->takes;
                if (board->holders.fetch_add(1) != 0) ++board->twoHolders;
                for (int i = 0; i < 50; ++i) ::sched_yield();
                board->holders.fetch_sub(1);
            }
            ++board->takersDone;
            ::_exit(0);
        }
        children.push_back(child);
    }
    const pid_t colleague = ::fork();
    ASSERT_GE(colleague, 0);
    if (colleague == 0) {
        ::alarm(120);
        const std::string second = dir.file("ZWEIT");
        while (board->takersDone.load() < kTakers) {
            ::unlink(second.c_str());
            ::link(file.c_str(), second.c_str());
            ::mkfifo(file.c_str(), 0666);
            ::sched_yield();
        }
        ::_exit(0);
    }
    children.push_back(colleague);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_GT(board->takes.load(), 0);
    EXPECT_EQ(board->twoHolders.load(), 0) << "two holders " << board->twoHolders.load() << " times of " << board->takes.load() << " takes";
    os::testing::mountTableFile = "/proc/self/mounts";
    ::munmap(board, sizeof(Board));
}

}  // namespace
