#pragma once
// Outside programs: the office program, the PDF viewer, the mail program, the web
// browser and the entries of the program list. A program is started with a list
// of arguments, never through a shell, so blanks, quotes and shell characters in
// names and addresses stay part of their argument.
#include <memory>
#include <string>
#include <vector>

namespace os {

class Launcher {
public:
    virtual ~Launcher() = default;

    // Starts `program` (a name looked up on the search path, a path of this
    // machine, or a name in the system's form, which goes through os::native)
    // with `args`. Without `wait` it answers 0 as soon as the program runs; with
    // `wait` the program's exit code. -1 when the program could not be started.
    virtual int start(const std::string& program, const std::vector<std::string>& args, bool wait = false) = 0;

    // A web or mail address, handed to the desktop's handler (`xdg-open`) as one
    // argument.
    int openUrl(const std::string& url);
    // A file in the system's form, opened by the desktop's handler for its type.
    int openFile(const std::string& file);
};

// Starts programs with posix_spawn; programs not waited for are reaped in the
// background.
class SpawnLauncher : public Launcher {
public:
    int start(const std::string& program, const std::vector<std::string>& args, bool wait = false) override;
};

// Starts nothing: records every call, for tests.
class RecordingLauncher : public Launcher {
public:
    struct Call {
        std::string program;
        std::vector<std::string> args;
        bool wait = false;
        bool operator==(const Call&) const = default;
    };

    int start(const std::string& program, const std::vector<std::string>& args, bool wait = false) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // The answer of every later start (0 at first).
    void setResult(int result) { result_ = result; }

private:
    std::vector<Call> calls_;
    int result_ = 0;
};

// The launcher of this process: a SpawnLauncher unless replaced.
Launcher& launcher();
// Replaces it and answers the one it replaced.
std::unique_ptr<Launcher> setLauncher(std::unique_ptr<Launcher> next);

// For tests: a RecordingLauncher is the process's launcher while this lives.
class ScopedRecordingLauncher {
public:
    ScopedRecordingLauncher();
    ~ScopedRecordingLauncher();
    ScopedRecordingLauncher(const ScopedRecordingLauncher&) = delete;
    ScopedRecordingLauncher& operator=(const ScopedRecordingLauncher&) = delete;

    RecordingLauncher& operator*() const { return *recorder_; }
    RecordingLauncher* operator->() const { return recorder_; }

private:
    RecordingLauncher* recorder_;
    std::unique_ptr<Launcher> previous_;
};

// Splits a command text as a program list entry holds it ("C:\Program Files\x.exe"
// /p "a b") into its arguments: parts are separated by blanks, double quotes keep
// blanks inside one argument and are dropped. No other character has a meaning.
std::vector<std::string> splitArguments(const std::string& text);

}  // namespace os
