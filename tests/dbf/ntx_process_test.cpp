// Several processes on one index file: a reader sees a writer's changes at its next
// seek, and concurrent writers leave a sound index holding every key.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "dbf/ntx.h"
#include "ntx_walker.h"
#include "support/tempdir.h"

namespace {

using dbf::NtxIndex;
using Keys = std::vector<std::pair<std::string, std::uint32_t>>;

dbf::NtxHeader header() {
    dbf::NtxHeader h;
    h.keyExpr = "NAME";
    h.keyLen = 12;
    return h;
}

void writeByte(int fd) {
    char c = 1;
    if (::write(fd, &c, 1) != 1) std::_Exit(90);
}
void readByte(int fd) {
    char c;
    if (::read(fd, &c, 1) != 1) std::_Exit(91);
}

// Runs `body` in a child process; its answer becomes the exit code (0 = success).
pid_t spawn(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 99;
        try {
            rc = body();
        } catch (...) {
        }
        std::_Exit(rc);
    }
    return pid;
}

int exitCode(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NtxProcesses, ReaderSeesTheWritersChanges) {
    testsupport::TempDir dir;
    std::string path = dir.file("P.NTX");
    Keys keys;
    for (std::uint32_t i = 1; i <= 3000; ++i) keys.emplace_back("K" + std::to_string(i * 2), i);
    NtxIndex::build(path, header(), keys);
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t reader = spawn([&] {
        auto ix = NtxIndex::open(path, true);
        // Warm the cache: every page read once.
        if (ix->keyCount() != 3000) return 1;
        if (ix->seek("NEW", false)) return 2;
        if (!ix->seek("K5000", false) || ix->recno() != 2500) return 3;
        writeByte(ready[1]);
        readByte(go[0]);
        if (!ix->seek("NEW", false) || ix->recno() != 7777) return 4;
        if (ix->seek("K5000", false)) return 5;  // removed by the writer
        if (ix->keyCount() != 3000) return 6;
        if (!ix->seek("K10", false) || !ix->next() || ix->key() != "K100        ") return 7;
        return 0;
    });
    readByte(ready[0]);
    {
        auto ix = NtxIndex::open(path, false);
        ASSERT_TRUE(ix->insert("NEW", 7777));
        ASSERT_TRUE(ix->remove("K5000", 2500));
    }
    writeByte(go[1]);
    EXPECT_EQ(exitCode(reader), 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

TEST(NtxProcesses, ConcurrentWritersKeepEveryKey) {
    testsupport::TempDir dir;
    std::string path = dir.file("W.NTX");
    NtxIndex::build(path, header(), Keys{});
    constexpr std::uint32_t perWriter = 1000;
    std::vector<pid_t> writers;
    for (std::uint32_t w = 0; w < 2; ++w) {
        writers.push_back(spawn([&, w] {
            auto ix = NtxIndex::open(path, false);
            for (std::uint32_t i = 0; i < perWriter; ++i) {
                std::uint32_t recno = w * perWriter + i + 1;
                // Both writers' keys interleave, so they split the same pages.
                if (!ix->insert("R" + std::to_string(i * 7 % perWriter) + "-" + std::to_string(w), recno)) return 1;
                if (i % 10 == 0 && !ix->seek("R", false)) return 2;
            }
            return 0;
        }));
    }
    for (pid_t p : writers) EXPECT_EQ(exitCode(p), 0);
    ntxtest::Walk walk = ntxtest::walk(path, true);
    ASSERT_EQ(walk.problems, std::vector<std::string>{});
    ASSERT_EQ(walk.entries.size(), 2 * perWriter);
    std::set<std::uint32_t> recnos;
    for (auto& e : walk.entries) recnos.insert(e.second);
    EXPECT_EQ(recnos.size(), 2 * perWriter);
    auto ix = NtxIndex::open(path, true);
    EXPECT_EQ(ix->keyCount(), 2 * perWriter);
}

// 65,536 changes bring the 16-bit counter back where it was; changes that leave root
// and free list alone must still make an idle opener drop its cached pages before it
// writes, or it writes a stale page back over the other writer's keys.
TEST(NtxProcesses, AnIdleOpenerSeesChangesPastTheCountersWrap) {
    testsupport::TempDir dir;
    std::string path = dir.file("G.NTX");
    Keys keys;
    for (std::uint32_t i = 1; i <= 10; ++i) keys.emplace_back("K" + std::to_string(i), i);
    NtxIndex::build(path, header(), keys);
    auto idle = NtxIndex::open(path, false);
    ASSERT_EQ(idle->keyCount(), 10u);  // every page cached
    {
        auto busy = NtxIndex::open(path, false);
        ASSERT_TRUE(busy->insert("X", 11));
        ASSERT_TRUE(busy->insert("Z", 12));
        for (int i = 0; i < 32767; ++i) {
            ASSERT_TRUE(busy->remove("Z", 12));
            ASSERT_TRUE(busy->insert("Z", 12));
        }
    }
    ntxtest::Walk before = ntxtest::walk(path, true);
    ASSERT_EQ(before.version, 1);  // the counter went round once: as built
    ASSERT_TRUE(idle->insert("W", 13));
    ntxtest::Walk walk = ntxtest::walk(path, true);
    ASSERT_EQ(walk.problems, std::vector<std::string>{});
    std::set<std::uint32_t> recnos;
    for (auto& e : walk.entries) recnos.insert(e.second);
    EXPECT_EQ(recnos.size(), 13u);
    EXPECT_EQ(idle->keyCount(), 13u);
}

}  // namespace
