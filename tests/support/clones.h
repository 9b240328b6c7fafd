#pragma once
// A clone of this computer played by a second program: a forked child that is the first
// process (number 1) of a process namespace of its own, under a computer name given to
// it in a name namespace of its own, as a program in a container made from an image, or
// on a computer made from a disk image: it sees none of the test's processes, and two
// clones share their computer name and their process number. Making the namespaces
// needs root (CAP_SYS_ADMIN); where the system refuses them the test says why and is
// skipped (whyNoClones).
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace testsupport {

// Exit code of a clone that could not be made.
inline constexpr int kNoClone = 125;

// Starts `work` in a clone named `computer`: the process to wait for, which exits with
// what `work` answers (kNoClone where the clone could not be made).
inline pid_t startClone(const std::string& computer, const std::function<int()>& work) {
    std::fflush(nullptr);
    const pid_t outer = ::fork();
    if (outer != 0) return outer;
    // This child makes the namespaces; its own child is the first process there.
    if (::unshare(CLONE_NEWPID | CLONE_NEWUTS) != 0 || ::sethostname(computer.data(), computer.size()) != 0)
        ::_exit(kNoClone);
    const pid_t inner = ::fork();
    if (inner == 0) {
        const int code = ::getpid() == 1 ? work() : kNoClone;
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    ::_exit(inner > 0 && ::waitpid(inner, &status, 0) == inner && WIFEXITED(status) ? WEXITSTATUS(status) : kNoClone);
}

// The exit code of a process started by startClone (or any child); -1 where it did not
// exit.
inline int exitCodeOf(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Empty when clones can be played here; else why not.
inline std::string whyNoClones() {
    std::fflush(nullptr);
    const pid_t probe = ::fork();
    if (probe == 0) ::_exit(::unshare(CLONE_NEWPID | CLONE_NEWUTS) == 0 ? 0 : errno);
    const int refused = exitCodeOf(probe);
    if (refused == 0 && exitCodeOf(startClone("klon", [] { return 0; })) == 0) return {};
    return std::string("a program in a process and name namespace of its own can't be started here (unshare: ") +
           (refused > 0 ? std::strerror(refused) : "refused") + "; it needs CAP_SYS_ADMIN)";
}

}  // namespace testsupport
