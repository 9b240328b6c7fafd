// Two workstations writing one file of the shared folders at the same moment (each
// bringing it up to date): neither is told "not written" while its file lands, and a
// third program reading the name meanwhile finds a whole file every time, the one or the
// other writer's, never one half written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "os/error.h"
#include "os/filetools.h"
#include "support/clones.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSize = 8u << 20;
constexpr int kWrites = 30;         // by each writer
constexpr int kMostLooks = 200000;  // by the reader, however long the writers take

// The whole file written by writer `no`: one letter of its own throughout.
std::string contentOf(int no) { return std::string(kSize, static_cast<char>('A' + no)); }

// Whether the file at `name` is one whole file of a writer, read at once.
bool whole(const std::string& name) {
    static std::string text(kSize + 1, '\0');
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    static const std::string first = contentOf(0), second = contentOf(1);
    return got == kSize && (std::memcmp(text.data(), first.data(), kSize) == 0 ||
                            std::memcmp(text.data(), second.data(), kSize) == 0);
}

// Runs `work` in a child process; its exit code is what `work` answers.
pid_t inChild(const std::function<int()>& work) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int code = work();
        std::fflush(nullptr);
        ::_exit(code);
    }
    return pid;
}

using testsupport::exitCodeOf;

// How a writer is started: `work` in a process of its own; its exit code is what `work`
// answers.
using StartWriter = std::function<pid_t(const std::function<int()>& work)>;

// True once the other end of `fd` is closed (the parent's word that the writers ended).
bool closed(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

// Two writers started by `start` and a reader at one name: each writer puts its whole
// file there kWrites times by `write` (true when written), while the reader looks at the
// name.
void writeAtOnce(const std::string& name, const std::function<bool(int no)>& write, const StartWriter& start) {
    const fs::path folder = fs::path(name).parent_path();
    ASSERT_EQ(os::writeWholeSharedFileCode(name, contentOf(0)), os::code::kOk);

    // The reader tells that it looks (its first look made) before the writers start, and
    // is told by the end of a pipe when they have ended.
    int started[2], ended[2];
    ASSERT_EQ(::pipe(started), 0);
    ASSERT_EQ(::pipe(ended), 0);
    const pid_t reader = inChild([&] {
        ::close(started[0]);
        ::close(ended[1]);
        int looks = 0, halves = 0;
        const auto look = [&] {
            ++looks;
            if (!whole(name)) ++halves;
        };
        look();
        ::close(started[1]);
        while (looks < kMostLooks && !closed(ended[0])) look();
        look();
        std::printf("%d looks, %d found a half file\n", looks, halves);
        return halves == 0 ? 0 : 1;
    });
    ::close(started[1]);
    ::close(ended[0]);
    char none;
    ASSERT_EQ(::read(started[0], &none, 1), 0) << "the reader did not start";
    ::close(started[0]);

    std::vector<pid_t> writers;
    for (int no = 0; no < 2; ++no) {
        writers.push_back(start([&write, no] {
            int failed = 0;
            for (int n = 0; n < kWrites; ++n)
                if (!write(no)) ++failed;
            std::printf("writer %d: %d of %d writes answered failed\n", no, failed, kWrites);
            return failed == 0 ? 0 : 1;
        }));
    }
    for (const pid_t w : writers) EXPECT_EQ(exitCodeOf(w), 0) << "a write was answered failed";
    ::close(ended[1]);
    EXPECT_EQ(exitCodeOf(reader), 0) << "a half file was found at the name";

    EXPECT_TRUE(whole(name));
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path());
    EXPECT_EQ(left, std::vector<fs::path>{name}) << "a work file was left behind";
}

// Each kind of whole-file write, by two writers that `start` starts.
void eachWriteAtOnce(const StartWriter& start) {
    const testsupport::TempDir sources;
    for (int no = 0; no < 2; ++no) testsupport::writeFile(sources.file(std::to_string(no)), contentOf(no));
    const struct {
        const char* what;
        std::function<bool(const std::string& name, int no)> write;
    } writes[] = {
        {"whole files written",
         [](const std::string& name, int no) {
             return os::writeWholeSharedFileCode(name, contentOf(no)) == os::code::kOk;
         }},
        {"copies",
         [&sources](const std::string& name, int no) {
             try {
                 os::copyFileUnsynced(sources.file(std::to_string(no)), name);
                 return true;
             } catch (const os::Error&) {
                 return false;
             }
         }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        const testsupport::TempDir shared;
        const std::string name = shared.file("kunden.wrt");
        writeAtOnce(name, [&](int no) { return w.write(name, no); }, start);
    }
}

TEST(SharedWholeFiles, TwoWritersAtOnceNeitherFailsNorLeaveAHalfFile) { eachWriteAtOnce(inChild); }

// Two clones of one computer (two containers made from one image, or computers made
// from one disk image): one computer name, and each program the first process of its
// own namespace, number 1. Their work files are their own all the same.
TEST(SharedWholeFiles, TwoClonesOfOneComputerAtOnceNeitherFailsNorLeaveAHalfFile) {
    if (const std::string why = testsupport::whyNoClones(); !why.empty()) GTEST_SKIP() << why;
    eachWriteAtOnce([](const std::function<int()>& work) { return testsupport::startClone("KLON", work); });
}

}  // namespace
