// Tasks run together: each waits here for all the others, which one after another would
// never end; and a child process, which has none of its parent's threads, runs them too.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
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

}  // namespace
