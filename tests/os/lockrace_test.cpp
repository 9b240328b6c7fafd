// A one-slot lock file of the shared folder while a colleague plants at its name: three
// takers of two users of the office's group (under umask 077 and 022) take and let go
// of the slot in a loop, while the colleague makes second names of the lock file and
// removes them again, and puts a link or a fifo at the name whenever it is missing.
// However the rounds fall, the slot never has two holders at once, no taker is refused
// a lock file another made, and no taker waits on a fifo.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>

#include "os/lockslot.h"
#include "support/filerights.h"
#include "support/officeusers.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::kUserA;
using testsupport::kUserB;

// What the children tell each other, in memory they share.
struct Board {
    std::atomic<int> holders{0};      // takers holding the slot now
    std::atomic<int> twoHolders{0};   // times a taker found another holding it too
    std::atomic<int> takersDone{0};
    std::atomic<int> refusedRights{0};  // takes refused for the file's rights
    std::atomic<int> planted{0};
};

constexpr int kTakers = 3;
constexpr int kRoundsPerTaker = 1500;
// The colleague stops once the takers are done, or after these many plants at most.
constexpr int kMostPlants = 2000000;

std::string take(Board& board, const std::string& file) {
    int held = 0;
    for (int round = 0; round < kRoundsPerTaker; ++round) {
        os::LockSlot slot;
        if (slot.take(file, 1)) {
            ++held;
            if (board.holders.fetch_add(1) != 0) ++board.twoHolders;
            for (int i = 0; i < 3; ++i) ::sched_yield();
            board.holders.fetch_sub(1);
        } else if (slot.refusal() == EACCES) {
            ++board.refusedRights;
        }
    }
    ++board.takersDone;
    return std::to_string(held);
}

std::string plant(Board& board, const std::string& file, const std::string& other) {
    for (int n = 0; n < kMostPlants && board.takersDone.load() < kTakers; ++n) {
        switch (n % 4) {
        case 0:
            if (::symlink((file + ".anders").c_str(), file.c_str()) == 0) ++board.planted;
            break;
        case 1:
            // Open to everybody, and, every other time, to its maker alone.
            if (::mkfifo(file.c_str(), 0600) == 0) {
                if (n % 8 != 1) ::chmod(file.c_str(), 0666);
                ++board.planted;
            }
            break;
        default:
            // A second name comes and goes: a taker that finds it removes the file
            // where nobody holds it, and the name is missing for a moment.
            if (::link(file.c_str(), other.c_str()) == 0) ::unlink(other.c_str());
            break;
        }
    }
    return "done";
}

// Races are short, and how their rounds fall differs from one to the next: several.
constexpr int kRaces = 6;

TEST(LockRace, ASlotHasOneHolderWhateverAColleaguePlantsAtItsName) {
    testsupport::TempDir dir;
    if (const std::string why = testsupport::whyNoOfficeUsers(dir.path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(dir.path().c_str(), 0711);
    void* shared = ::mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    for (int r = 0; r < kRaces; ++r) {
        SCOPED_TRACE("race " + std::to_string(r));
        const fs::path folder = dir.path() / ("VEQ" + std::to_string(r));
        fs::create_directories(folder);
        ASSERT_EQ(::chown(folder.c_str(), 0, testsupport::kOfficeGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
        Board& board = *new (shared) Board;
        const auto taker = [&] { return take(board, (folder / "ARCHIV.LCK").string()); };
        const std::vector<std::string> answers = testsupport::runTogetherAs({
            {kUserA, taker, 077},
            {kUserB, taker, 077},
            {kUserA, taker, 022},
            {kUserB, [&] { return plant(board, (folder / "ARCHIV.LCK").string(), (folder / "ARCHIV.ALT").string()); },
             077},
        });
        for (int t = 0; t < kTakers; ++t) {
            EXPECT_NE(answers[t], "no answer") << "taker " << t;
            EXPECT_NE(answers[t], "0") << "taker " << t << " never held the slot";
        }
        EXPECT_EQ(answers[kTakers], "done");
        EXPECT_GT(board.planted.load(), 0) << "nothing was planted: the race was not run";
        EXPECT_EQ(board.twoHolders.load(), 0) << "the slot had two holders";
        EXPECT_EQ(board.refusedRights.load(), 0) << "a lock file was refused for its rights";
        const std::string file = (folder / "ARCHIV.LCK").string();
        if (fs::is_regular_file(fs::symlink_status(file))) EXPECT_EQ(testsupport::permissionsOf(file), mode_t(0660));
    }
    ::munmap(shared, sizeof(Board));
}

// A fifo a colleague put at a lock file's name between the look at its slots and the read
// of a holder's note: the note is read without waiting on it.
TEST(LockRace, ANoteIsNeverWaitedOnAtAFifo) {
    testsupport::TempDir dir;
    const std::string file = (dir.path() / "SICHER.LCK").string();
    ASSERT_EQ(::mkfifo(file.c_str(), 0660), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);  // still waiting then: ended by the signal
        (void)os::LockSlot::noteOf(file, 0);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the read of the note waited on the fifo";
}

}  // namespace
