// Tasks run together: each waits here for all the others, which one after another would
// never end; a child process, which has none of its parent's threads, runs them too; and
// a process forked while the threads are still starting or going back to wait gets no
// lock one of them held (its first allocation would wait for it for ever).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "os/together.h"

namespace {

// Whether `n` tasks all ran, each only once all had begun (waiting at most a few seconds).
bool allMet(std::size_t n) {
    std::atomic<std::size_t> arrived{0};
    std::vector<int> ran(n, 0);
    std::atomic<bool> met{true};
    os::together(n, [&](std::size_t i) {
        ++arrived;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (arrived.load() < n)
            if (std::chrono::steady_clock::now() > until) {
                met = false;
                break;
            }
        ++ran[i];
    });
    for (int r : ran)
        if (r != 1) return false;
    return met;
}

TEST(Together, TasksRunAtTheSameTimeAndAllHaveEndedOnReturn) {
    for (std::size_t n : {1, 2, 6, 2, 16}) EXPECT_TRUE(allMet(n)) << n << " tasks";
}

TEST(Together, AChildProcessRunsThemToo) {
    ASSERT_TRUE(allMet(3));  // the parent's threads exist
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(allMet(4) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Forks and lets the child allocate; whether it ended within a few seconds.
bool forkedChildAllocates() {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        std::vector<std::vector<char>> blocks;
        for (int i = 0; i < 2000; ++i) blocks.emplace_back(std::size_t(64 + i % 512));
        ::_exit(0);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A fork made while a thread of the pool runs a task waits until the task has ended: the
// lock the task holds (here one of its own, as the allocator's might be) is free in the
// child.
TEST(Together, AForkWaitsForTheTasksOfThePoolsThreads) {
    static std::mutex held;
    std::atomic<bool> holding{false};
    std::thread forker;
    int status = -1;
    os::together(2, [&](std::size_t i) {
        if (i == 1) {
            const std::lock_guard lock(held);
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return;
        }
        // The second task on one of the pool's threads, not taken by this one.
        while (!holding) std::this_thread::yield();
        forker = std::thread([&status] {
            const pid_t child = ::fork();
            if (child == 0) ::_exit(held.try_lock() ? 0 : 1);
            ::waitpid(child, &status, 0);
        });
    });
    forker.join();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child found the task's lock held";
}

TEST(Together, AProcessForkedRightAfterTheThreadsStartedCanAllocate) {
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A fresh pool: its threads start for this call.
            os::together(8, [](std::size_t) { std::vector<char> v(256); });
            ::_exit(forkedChildAllocates() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
}

}  // namespace
