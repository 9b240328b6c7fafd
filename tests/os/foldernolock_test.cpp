// A one-slot lock file in a folder whose file system keeps no lock over the folder
// itself: an NFS share emulates flock by a byte-range lock, which a folder opened to
// read can't take (EBADF), so the changes of the folder's names go unserialised there.
// Three takers take and let go of the slot in a loop while a colleague plants a fifo
// wherever the lock file's name is missing and a second name of it where it is there:
// the slot never has two holders at once.
// The folder's lock is refused here as that file system refuses it, by flock itself.
#include <gtest/gtest.h>

#include <signal.h>
#include <sched.h>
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

struct Board {
    std::atomic<int> holders{0};
    std::atomic<int> twoHolders{0};
    std::atomic<int> takes{0};
    std::atomic<int> takersDone{0};
    std::atomic<int> foldersRefused{0};
};

constexpr int kTakers = 6;
constexpr int kRounds = 3000;

TEST(FolderWithoutItsOwnLock, AOneSlotLockNeverHasTwoHoldersWhileAColleaguePlantsFifos) {
    const testsupport::TempDir dir;
    const std::string file = dir.file("ARCHIV.LCK");
    auto* board = static_cast<Board*>(
        ::mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(board, MAP_FAILED);
    new (board) Board;
    foldersRefused = &board->foldersRefused;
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
                for (int i = 0; i < 3; ++i) ::sched_yield();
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
            // A second name of the lock file, which a taker removes it for where nobody
            // holds it; and a fifo wherever the name is missing then.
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
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a child hung or failed: " << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status)));
    }
    EXPECT_GT(board->takes.load(), 0);
    EXPECT_GT(board->foldersRefused.load(), 0) << "the folder's lock was never asked";
    EXPECT_EQ(board->twoHolders.load(), 0) << "of " << board->takes.load() << " takes";
    ::munmap(board, sizeof(Board));
}

}  // namespace
