#pragma once
// A writer ended at one of its writes, as a kill ends it: the child process stops before
// that write reaches the files, and the test reads what it left behind.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "dbf/filelock.h"
#include "support/donemarks.h"

namespace testsupport {

// The writes `work` makes, run in this process.
inline int writesOf(const std::function<void()>& work) { return writesSeenIn(work).count; }

// Runs `work` in a child process ended at its `at`-th write. True when the child got
// there; false when the work ended before that write or failed.
inline bool endedAtWrite(int at, const std::function<void()>& work) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        static int left;
        left = at;
        dbf::testing::beforeWrite = [] {
            if (--left == 0) ::_exit(0);
        };
        try {
            work();
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
