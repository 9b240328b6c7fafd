#pragma once
// Test support for the data access: the test installation, and another workstation
// (a forked process) that holds a table open or locked until it is let go.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "dbf/table.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "support/installation.h"

namespace veq::test {

// Another workstation: a child process that runs `hold` (open a table, take a lock) and
// keeps what it took until release() or the end of the object; then it runs `atRelease`
// (commit the change it holds) before it ends.
class OtherWorkstation {
public:
    explicit OtherWorkstation(std::function<bool()> hold, std::function<void()> atRelease = {}) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            char ok = 'N';
            try {
                ok = hold() ? 'Y' : 'N';
            } catch (...) {
                ok = 'E';
            }
            (void)!::write(up[1], &ok, 1);
            char c;
            (void)!::read(down[0], &c, 1);  // until the parent lets go
            try {
                if (atRelease) atRelease();
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        toChild_ = down[1];
        char ok = 'E';
        (void)!::read(up[0], &ok, 1);
        ::close(up[0]);
        held_ = ok == 'Y';
    }
    // What another workstation does: takes something, and ends what it took once let go.
    struct Holder {
        std::function<bool()> hold;
        std::function<void()> atRelease;
    };
    explicit OtherWorkstation(Holder h) : OtherWorkstation(std::move(h.hold), std::move(h.atRelease)) {}
    ~OtherWorkstation() { release(); }
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    bool held() const { return held_; }
    void release() {
        if (pid_ <= 0) return;
        ::close(toChild_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // Holders for the usual conflicts, on a table file (native path).
    static std::function<bool()> opens(std::string path, dbf::OpenMode mode) {
        return [path, mode] {
            static std::unique_ptr<dbf::Table> t;
            t = dbf::Table::tryOpen(path, mode);
            return t != nullptr;
        };
    }
    static std::function<bool()> locksRecord(std::string path, std::uint32_t recno) {
        return [path, recno] {
            static std::unique_ptr<dbf::Table> t;
            t = dbf::Table::tryOpen(path, dbf::OpenMode::Shared);
            return t && t->lockRecord(recno);
        };
    }
    // Appends a record of text `fields` to the table at `path`, its `indexes` open (native
    // paths), in a change held until the other is let go, then committed: a colleague's
    // save that lands just then.
    static Holder appendsInOneChange(std::string path, std::vector<std::string> indexes,
                                     std::map<std::string, std::string> fields) {
        static std::unique_ptr<dbf::Workspace> w;
        static std::unique_ptr<dbf::TableChange> change;
        return {[path, indexes, fields] {
                    w = std::make_unique<dbf::Workspace>();
                    dbf::WorkArea& a = w->select(1);
                    if (!a.open(path, "HELD")) return false;
                    for (const std::string& index : indexes) a.addIndex(index);
                    change = std::make_unique<dbf::TableChange>(a);
                    if (!a.appendBlank()) return false;
                    for (const auto& [field, value] : fields) a.fieldPut(field, xb::Value(value));
                    return true;
                },
                [] {
                    change.reset();
                    w->area(1).unlock();
                }};
    }
    static std::function<bool()> locksTable(std::string path) {
        return [path] {
            static std::unique_ptr<dbf::Table> t;
            t = dbf::Table::tryOpen(path, dbf::OpenMode::Shared);
            return t && t->lockTable();
        };
    }

    // Waits until a lock request on the file `path` (native) blocks, as /proc/locks lists
    // it: the moment this process, on another thread, waits for what the other holds.
    // False when none came within a minute.
    static bool untilALockIsAwaited(const std::string& path) {
        struct stat st{};
        if (::stat(path.c_str(), &st) != 0) return false;
        char file[64];
        std::snprintf(file, sizeof file, " %02x:%02x:%llu ", ::major(st.st_dev), ::minor(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino));
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream locks("/proc/locks");
            for (std::string line; std::getline(locks, line);)
                if (line.find(" -> ") != std::string::npos && line.find(file) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    bool held_ = false;
};

}  // namespace veq::test
