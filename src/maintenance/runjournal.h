#pragma once
// The journal of a reorganisation run: `reorg.log` in the master folder. One line is
// written and synced per finished step, so that a run after one that was killed, met
// a held table or was stopped knows where that one stopped and can go on from there
// (the jobs within a step are written in batches, unsynced: doing one again is harmless).
// The file also carries the run's summary, and its first byte is the lock that keeps
// a second run of the same installation out while one runs.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "os/lockslot.h"

namespace veq {

class RunJournal {
public:
    // The journal of the installation whose master folder is `folder` (ending in a
    // backslash, as the folder variables do).
    explicit RunJournal(std::string folder);
    // Writes the parts still waiting (see partDone).
    ~RunJournal();
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    const std::string& path() const { return path_; }

    // Takes the run lock. False when another program runs a reorganisation: `holder`
    // then names its workstation as that run wrote it; or when the file cannot be opened
    // (refusal() tells why, `holder` is empty).
    bool take(std::string& holder);
    // Why the last take failed: 0 when another program holds the lock, else the errno of
    // the file's open.
    int refusal() const { return lock_.refusal(); }
    void release() { lock_.release(); }

    // What the file tells of the last run: whether it ended, and the steps it finished.
    struct Previous {
        bool exists = false;    // a run was ever journalled
        bool ended = true;      // its end line was written
        std::string kind;       // "voll" or "kurz"
        std::string stoppedAt;  // the step it stopped at, when it named one
        std::set<std::string> done;
    };
    Previous previous() const;

    // A new run: the file starts anew with the run's start line.
    void begin(const std::string& kind, const std::string& station);
    // Going on after an interrupted run: the steps done stay, a start line follows.
    void resume(const std::string& station);
    void stepDone(const std::string& step);
    // A part of a step done whose doing again is harmless (a job's documents rewritten):
    // its line waits and goes with the next lines in one unsynced write, after every
    // `kPartBatch` parts and before any other line, so that a run over thousands of jobs
    // waits for no disk; a resumed run may do the parts of the last batch again after the
    // process was killed, and after a power cut those since the last synced line.
    void partDone(const std::string& part);
    static constexpr std::size_t kPartBatch = 256;
    // Where the run stopped, with why (the next run starts there).
    void stoppedAt(const std::string& step, const std::string& why);
    // A line of the summary kept beside the steps.
    void note(const std::string& line);
    void end();

private:
    void append(const std::string& line, bool synced = true);
    void write(const std::string& text, bool synced);
    std::vector<std::string> lines() const;

    std::string path_;  // native path
    std::string parts_;  // the lines of parts done, not yet written
    std::size_t waiting_ = 0;  // their count
    os::LockSlot lock_;
};

}  // namespace veq
