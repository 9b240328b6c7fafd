#pragma once
// A one-slot lock file raced for in a folder: takers, each a process of its own, take and
// let go of the slot in a loop while a colleague links second names of the lock file and
// plants a fifo wherever its name is missing. The lock file stands there first, as the
// office's first start made it.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "os/lockslot.h"
#include "support/tempdir.h"

namespace testsupport {

// What the race saw.
struct SlotRace {
    int takes = 0;
    int twoHolders = 0;     // takes that found another holding the slot too
    int otherRefusals = 0;  // refusals for any cause but a holder or a plant at the name
};

// `takers` processes of `rounds` takes each, holding the slot `holdYields` yields; every
// process is checked to have ended by itself.
inline SlotRace raceForOneSlot(const TempDir& dir, const std::string& file, int takers, int rounds, int holdYields) {
    struct Board {
        std::atomic<int> holders{0}, twoHolders{0}, takes{0}, takersDone{0}, otherRefusals{0};
    };
    auto* board = static_cast<Board*>(
        ::mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (board == MAP_FAILED) {
        ADD_FAILURE() << "no shared board";
        return {};
    }
    new (board) Board;
    {
        os::LockSlot first;
        EXPECT_TRUE(first.take(file, 1));
    }
    std::vector<pid_t> children;
    for (int t = 0; t < takers; ++t) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(120);
            for (int round = 0; round < rounds; ++round) {
                os::LockSlot slot;
                if (!slot.take(file, 1)) {
                    const int why = slot.refusal();
                    if (why != 0 && why != ELOOP) ++board->otherRefusals;
                    continue;
                }
                ++board->takes;
                if (board->holders.fetch_add(1) != 0) ++board->twoHolders;
                for (int i = 0; i < holdYields; ++i) ::sched_yield();
                board->holders.fetch_sub(1);
            }
            ++board->takersDone;
            ::_exit(0);
        }
        if (child > 0) children.push_back(child);
    }
    const pid_t colleague = ::fork();
    if (colleague == 0) {
        ::alarm(120);
        const std::string second = dir.file("ZWEIT");
        while (board->takersDone.load() < takers) {
            // A second name of the lock file, which a taker removes it for where nobody
            // holds it; and a fifo wherever the name is missing then.
            ::unlink(second.c_str());
            ::link(file.c_str(), second.c_str());
            ::mkfifo(file.c_str(), 0666);
            ::sched_yield();
        }
        ::_exit(0);
    }
    if (colleague > 0) children.push_back(colleague);
    EXPECT_EQ(children.size(), static_cast<std::size_t>(takers + 1)) << "a process could not be started";
    for (const pid_t child : children) {
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a child hung or failed: "
            << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                    : "exit " + std::to_string(WEXITSTATUS(status)));
    }
    const SlotRace seen{board->takes.load(), board->twoHolders.load(), board->otherRefusals.load()};
    ::munmap(board, sizeof(Board));
    return seen;
}

}  // namespace testsupport
