// The folders below some folders, at every depth, each once, never through a link, never
// waiting on a fifo, the nearer ones first, and no more than the bound.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "os/foldertree.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

constexpr os::FolderWalkBound kWhole{1000, 100000};

struct Walked {
    std::multiset<std::string> seen;
    std::string unread;
};

Walked walk(const std::vector<std::string>& roots, os::FolderWalkBound bound = kWhole) {
    Walked w;
    w.unread = os::walkFoldersBelow(roots, bound, [&](const std::string& path, const struct stat& st) {
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << path;
        w.seen.insert(path);
    });
    return w;
}

class FolderTree : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::string root = (dir.path() / "VEQ").string();
    std::string a = root + "/KUNDEN", b = a + "/MEIER", c = b + "/2026", d = c + "/RECHNUNGEN", e = root + "/FAKT";
    testsupport::TempDir outside;
    // Beside the folders: a link to a folder elsewhere, a fifo, a printout.
    void SetUp() override {
        fs::create_directories(d);
        fs::create_directories(e);
        fs::create_directories(outside.path() / "FREMD" / "TIEF");
        fs::create_directory_symlink(outside.path() / "FREMD", b + "/VERWEIS");
        ASSERT_EQ(::mkfifo((b + "/ROHR").c_str(), 0660), 0);
        testsupport::writeFile(c + "/RE-10000.PDF", "%PDF");
    }
};

TEST_F(FolderTree, EveryFolderAtEveryDepthOnceNeverThroughALinkNorAFifo) {
    const Walked w = walk({root});
    EXPECT_EQ(w.seen, (std::multiset<std::string>{a, b, c, d, e}));
    EXPECT_EQ(w.unread, "");
}

// A root below another, or given twice, is looked at as a root only: each folder once.
TEST_F(FolderTree, AFolderBelowTwoRootsIsLookedAtOnceAndARootNeverPassed) {
    const Walked w = walk({root, b, root});
    EXPECT_EQ(w.seen, (std::multiset<std::string>{a, c, d, e}));
    EXPECT_EQ(w.unread, "");
}

// The bound: with only the roots read, the folders one below are looked at and the walk
// names a folder it left unread; the names in all bound it too.
TEST_F(FolderTree, TheBoundStopsTheWalkAndNamesWhereTheNearerFoldersComeFirst) {
    const Walked byFolders = walk({root}, {1, 100000});
    EXPECT_EQ(byFolders.seen, (std::multiset<std::string>{a, e}));
    EXPECT_TRUE(byFolders.unread == a || byFolders.unread == e) << byFolders.unread;
    const Walked twoDeep = walk({root}, {3, 100000});
    EXPECT_EQ(twoDeep.seen, (std::multiset<std::string>{a, b, e}));
    EXPECT_EQ(twoDeep.unread, b);
    const Walked byNames = walk({root}, {1000, 1});
    EXPECT_EQ(byNames.seen.size(), 1u);
    EXPECT_EQ(byNames.unread, root);
}

// A root that is a link is followed, as the folder it names is meant; one missing is
// passed over.
TEST_F(FolderTree, ARootThatIsALinkIsFollowedAndAMissingOnePassed) {
    const std::string link = (dir.path() / "VERKNUEPFT").string();
    fs::create_directory_symlink(root, link);
    const Walked w = walk({(dir.path() / "FEHLT").string(), link});
    EXPECT_EQ(w.seen.size(), 5u);
    EXPECT_EQ(w.seen.count(link + "/KUNDEN/MEIER/2026/RECHNUNGEN"), 1u);
}

// A colleague swaps, in a loop, a folder of the tree for a link to a folder elsewhere, a
// fifo or a folder again while the walk runs: every walk ends, and none goes through the
// link.
TEST_F(FolderTree, AColleagueSwappingFoldersForLinksAndFifosNeitherHoldsNorLeadsTheWalkAway) {
    const std::string swapped = b + "/WECHSEL";
    const pid_t colleague = ::fork();
    ASSERT_GE(colleague, 0);
    if (colleague == 0) {
        ::alarm(60);
        for (unsigned k = 0;; ++k) {
            std::error_code ec;
            fs::remove_all(swapped, ec);
            switch (k % 3) {
            case 0: ::symlink((outside.path() / "FREMD").c_str(), swapped.c_str()); break;
            case 1: ::mkfifo(swapped.c_str(), 0660); break;
            default: ::mkdir(swapped.c_str(), 0770); ::mkdir((swapped + "/UNTEN").c_str(), 0770); break;
            }
        }
    }
    const pid_t walker = ::fork();
    ASSERT_GE(walker, 0);
    if (walker == 0) {
        ::alarm(30);  // a walk still held then is ended by the signal
        int awayWalks = 0;
        for (int n = 0; n < 300; ++n)
            (void)os::walkFoldersBelow({root}, kWhole, [&](const std::string& path, const struct stat&) {
                if (path.find("TIEF") != std::string::npos) ++awayWalks;
            });
        ::_exit(awayWalks == 0 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(walker, &status, 0), walker);
    ::kill(colleague, SIGKILL);
    ::waitpid(colleague, nullptr, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "a walk was held";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a walk went through the link";
}

}  // namespace
