// A folder's names read whole: every name once or more, none it does not hold, whether
// the folder is read from its beginning or, large and of a file system that keeps its
// names in a hash order, in parts at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "os/foldernames.h"
#include "temp_install.h"

namespace {

class FolderNamesTest : public TempInstall {
protected:
    // The names read, each once, and how many were read.
    static std::set<std::string> read(const std::string& folder, std::size_t& count) {
        std::string text;
        EXPECT_TRUE(os::readFolderNames(folder, text));
        std::set<std::string> names;
        count = 0;
        for (std::size_t at = 0; at < text.size(); ++count) {
            const std::size_t end = text.find('\0', at);
            EXPECT_NE(end, std::string::npos) << "a name not ended by NUL";
            if (end == std::string::npos) break;
            names.insert(text.substr(at, end - at));
            at = end + 1;
        }
        return names;
    }
    static void make(const std::string& path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << path;
        ::close(fd);
    }
};

// Names of many lengths, so that the records of the kernel's readings break at every
// place, and some with letters beyond ASCII and a tilde.
std::string nameOf(int i) {
    return (i % 7 == 0 ? "Übersicht" : i % 5 == 0 ? "r~" : "KA") + std::to_string(i) + std::string(i % 41, 'x') + ".PDF";
}

TEST_F(FolderNamesTest, AFolderIsReadWholeAndNoMore) {
    const std::string small = folder("klein");
    for (int i = 0; i < 300; ++i) ASSERT_NO_FATAL_FAILURE(make(small + "/" + nameOf(i)));
    ASSERT_NO_FATAL_FAILURE(make(small + "/..."));
    std::set<std::string> expected = {"..."};
    for (int i = 0; i < 300; ++i) expected.insert(nameOf(i));
    std::size_t count = 0;
    EXPECT_EQ(read(small, count), expected);
    EXPECT_EQ(count, expected.size()) << "a folder read from its beginning gives each name once";
    EXPECT_EQ(read(folder("leer"), count), std::set<std::string>{});
    std::string text;
    EXPECT_FALSE(os::readFolderNames(at("fehlt"), text));
    EXPECT_FALSE(os::readFolderNames(touch("datei.txt"), text));
}

// 30,000 names read in parts, then a third of them removed and others made: each
// reading holds every name the folder holds and no other, each at most once a part.
TEST_F(FolderNamesTest, ALargeFolderReadInPartsHoldsEveryName) {
    const std::string large = folder("gross");
    std::set<std::string> expected;
    for (int i = 0; i < 30000; ++i) {
        ASSERT_NO_FATAL_FAILURE(make(large + "/" + nameOf(i)));
        expected.insert(nameOf(i));
    }
    const std::size_t parts = os::folderReadingParts(large);
    if (parts < 2) GTEST_SKIP() << "the folder's file system gives no order to read its parts by at once";
    std::size_t count = 0;
    EXPECT_EQ(read(large, count), expected);
    EXPECT_LE(count, expected.size() + parts - 1);
    for (int i = 0; i < 30000; i += 3) {
        ASSERT_EQ(::unlink((large + "/" + nameOf(i)).c_str()), 0);
        expected.erase(nameOf(i));
    }
    for (int i = 30000; i < 32000; ++i) {
        ASSERT_NO_FATAL_FAILURE(make(large + "/" + nameOf(i)));
        expected.insert(nameOf(i));
    }
    EXPECT_EQ(read(large, count), expected);
    EXPECT_LE(count, expected.size() + parts - 1);
}

}  // namespace
