#pragma once
// A colleague at work: a child process that seeks, skips, appends and changes records of
// a shared indexed table, one step after another, until it is told to stop. Its steps
// are counted in memory both processes see, so that a test waits for steps to be made
// (never for time to pass); what it met that it could not read is kept for the test.
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include "dbf/workspace.h"

namespace crashtest {

class WorkingColleague {
public:
    // `step(area, n)` is the colleague's nth step on the table `area` holds; `open` opens
    // it. A step that throws ends the work: its message is kept (problem()).
    WorkingColleague(const std::function<bool(dbf::WorkArea&)>& open,
                     const std::function<void(dbf::WorkArea&, long)>& step) {
        void* m = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) throw std::runtime_error("mmap");
        shared_ = new (m) Shared();
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ > 0) return;
        int rc = 0;
        try {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (!open(a)) throw std::runtime_error("the colleague could not open the table");
            for (long n = 1; !shared_->stop.load(); ++n) {
                step(a, n);
                shared_->steps.fetch_add(1);
            }
        } catch (const std::exception& e) {
            std::snprintf(shared_->problem, sizeof shared_->problem, "%s", e.what());
            rc = 1;
        }
        shared_->ended.store(true);
        std::_Exit(rc);
    }
    ~WorkingColleague() {
        stop();
        ::munmap(shared_, sizeof(Shared));
    }
    WorkingColleague(const WorkingColleague&) = delete;
    WorkingColleague& operator=(const WorkingColleague&) = delete;

    long steps() const { return shared_->steps.load(); }
    // Waits until `more` steps beyond those made so far are made, or the colleague ended.
    void awaitSteps(long more) const {
        const long until = steps() + more;
        while (steps() < until && !shared_->ended.load()) ::sched_yield();
    }
    // Ends the work after the step running; the colleague closes the table.
    void stop() {
        if (pid_ <= 0) return;
        shared_->stop.store(true);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    std::string problem() const { return shared_->problem; }

private:
    struct Shared {
        std::atomic<long> steps{0};
        std::atomic<bool> stop{false};
        std::atomic<bool> ended{false};
        char problem[512] = {};
    };
    Shared* shared_ = nullptr;
    pid_t pid_ = -1;
};

}  // namespace crashtest
