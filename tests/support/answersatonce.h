#pragma once
// Whether a read came back at once: run in a child, which an alarm ends after a few
// seconds, so that a read still waiting (on a fifo nobody writes) counts as hung and the
// test goes on.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

inline bool answersAtOnce(const std::function<void()>& read) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::alarm(5);
        read();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
