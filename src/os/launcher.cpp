/*
 * Runs programs by handing an argument vector to posix_spawn, and keeps one replaceable launcher
 * for the whole process. openUrl() and openFile() go through the virtual start(), so a recording
 * launcher put in place by setLauncher() catches them as well.
 */
#include "os/launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "os/path.h"

extern char** environ;

namespace os {

namespace {

// A name with a drive, a folder or a backslash is a file name of the system;
// a plain name is looked up on the search path.
bool namesAFile(const std::string& program) {
    return program.find_first_of("/\\") != std::string::npos ||
           (program.size() > 1 && program[1] == ':');
}

}  // namespace

// The answer tells only whether xdg-open was started, not whether it could open the address.
int Launcher::openUrl(const std::string& url) { return start("xdg-open", {url}); }

int Launcher::openFile(const std::string& file) { return start("xdg-open", {native(file)}); }

int SpawnLauncher::start(const std::string& program, const std::vector<std::string>& args, bool wait) {
    if (program.empty()) return -1;
    const bool isFile = namesAFile(program);
    const std::string path = isFile ? native(program) : program;
    std::vector<std::string> argv0{path};
    argv0.insert(argv0.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv0, which must stay unchanged until the spawn
    // call returns; the list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : argv0) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    int rc = isFile ? ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ)
                    : ::posix_spawnp(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) return -1;
    // The thread takes pid by value because it outlives this call. Without its waitpid the ended
    // program would stay a zombie; its exit status is dropped.
    if (!wait) {
        // Nobody waits for a program the user works in; reap it when it ends.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return 0;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // An exit with code 3 answers 3; a program ended by a signal answers -1, just like one that
    // never started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RecordingLauncher::start(const std::string& program, const std::vector<std::string>& args, bool wait) {
    // Recorded as given: an empty program is noted too, and no name is converted here.
    calls_.push_back({program, args, wait});
    return result_;
}

namespace {
std::unique_ptr<Launcher>& current() {
    static std::unique_ptr<Launcher> l = std::make_unique<SpawnLauncher>();
    return l;
}
}  // namespace

Launcher& launcher() { return *current(); }

std::unique_ptr<Launcher> setLauncher(std::unique_ptr<Launcher> next) {
    std::unique_ptr<Launcher> previous = std::move(current());
    // A null `next` brings back a SpawnLauncher, so launcher() has an object to refer to
    // afterwards.
    current() = next ? std::move(next) : std::make_unique<SpawnLauncher>();
    return previous;
}

ScopedRecordingLauncher::ScopedRecordingLauncher() {
    auto recorder = std::make_unique<RecordingLauncher>();
    recorder_ = recorder.get();
    previous_ = setLauncher(std::move(recorder));
}

// The recorder comes back as the unused result and is destroyed here, so references to it end with
// this scope.
ScopedRecordingLauncher::~ScopedRecordingLauncher() { setLauncher(std::move(previous_)); }

std::vector<std::string> splitArguments(const std::string& text) {
    std::vector<std::string> out;
    std::string arg;
    bool inArg = false, quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            // Set by the quote itself, so that "" yields an empty argument, while a run of blanks
            // yields none. Quotes may also stand inside an argument: a"b c"d becomes ab cd.
            inArg = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArg) out.push_back(std::move(arg));
            arg.clear();
            inArg = false;
        } else {
            arg += c;
            inArg = true;
        }
    }
    // A quote left open keeps the remaining text, blanks included, in this last argument.
    if (inArg) out.push_back(std::move(arg));
    return out;
}

}  // namespace os
