// A one-slot lock file in a folder whose file system keeps no lock over the folder
// itself: an NFS share emulates flock by a byte-range lock, which a folder opened to
// read can't take (EBADF), so the changes of the folder's names go unserialised there.
// Takers take and let go of the slot in a loop while a colleague links second names of
// the lock file and plants a fifo wherever its name is missing: the slot never has two
// holders at once. A plant is left where it stands and refused, never removed by its
// name: such a removal may meet the file another taker placed there a moment ago.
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
#include <fcntl.h>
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
    // Refusals for any cause but a holder, a second name held or a plant at the name.
    std::atomic<int> otherRefusals{0};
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
    // The lock file the office's first start made.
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
                if (!slot.take(file, 1)) {
                    const int why = slot.refusal();
                    if (why != 0 && why != ELOOP) ++board->otherRefusals;
                    continue;
                }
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
    EXPECT_EQ(board->otherRefusals.load(), 0);
    foldersRefused = nullptr;
    ::munmap(board, sizeof(Board));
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
