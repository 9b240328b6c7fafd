#pragma once
// The writes of a piece of work, numbered as beforeWrite sees them, and those among them
// that mark a journal's change done without a sync (its magic cleared). The change's
// files are synced before that mark: a failure of its write lets the change stand, so a
// test that fails each write in turn expects the work to get through there.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <set>
#include <string>

#include "dbf/filelock.h"

namespace testsupport {

struct WritesSeen {
    int count = 0;
    std::set<int> doneMarks;
    bool marksDone(int write) const { return doneMarks.count(write) > 0; }
};

inline WritesSeen writesSeenIn(const std::function<void()>& work) {
    static WritesSeen seen;
    seen = {};
    struct Watch : dbf::testing::FileWatch {
        Watch() {
            dbf::testing::beforeWrite = [] { ++seen.count; };
            dbf::testing::watch = this;
        }
        ~Watch() override {
            dbf::testing::beforeWrite = nullptr;
            dbf::testing::watch = nullptr;
        }
        void write(int fd, std::uint64_t off, const void* bytes, std::size_t len) override {
            const auto* b = static_cast<const unsigned char*>(bytes);
            if (off != 0 || len != 8 || std::any_of(b, b + len, [](unsigned char c) { return c != 0; })) return;
            std::array<char, 4096> name{};
            const std::string link = "/proc/self/fd/" + std::to_string(fd);
            const ssize_t n = ::readlink(link.c_str(), name.data(), name.size() - 1);
            std::string path(name.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
            std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::toupper(c)); });
            if (path.size() > 4 && path.compare(path.size() - 4, 4, ".JNL") == 0) seen.doneMarks.insert(seen.count);
        }
        void resize(int, std::uint64_t) override {}
        void synced(int) override {}
    } watch;
    work();
    return seen;
}

}  // namespace testsupport
