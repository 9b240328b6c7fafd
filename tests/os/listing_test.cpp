// A folder's cached listing: this process's own changes keep it without reading the
// folder again, and every change another process makes is seen at the next look.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "os/filetools.h"
#include "os/folderwatch.h"
#include "os/listing.h"
#include "os/lockslot.h"
#include "os/stamps.h"
#include "temp_install.h"

namespace {

class ListingTest : public TempInstall {
protected:
    void SetUp() override {
        TempInstall::SetUp();
        for (int i = 0; i < 300; ++i) touch("daten/datei" + std::to_string(i) + ".dbf");
        folder_ = at("daten");
    }
    void TearDown() override {
        os::testing::watchFolders = true;
        os::testing::stampGranularityNanos = -1;
        os::testing::beforeOwnChange = nullptr;
        os::testing::listingClock = nullptr;
        os::forgetListings();
        TempInstall::TearDown();
    }

    // How often the folder's listing was read so far (the generation of its listing
    // counts every listing this process read, and only this folder's is read here).
    std::uint64_t reads() const {
        std::uint64_t generation = 0;
        os::namesWithTilde(folder_, generation);
        return generation;
    }
    std::string found(const std::string& name) const { return os::nameInFolder(folder_, name); }
    // However long the test runs on a busy machine, no listing grows old enough to be read
    // anew for its age (a test of its own shows that).
    static void stopListingClock() {
        os::testing::listingClock = [] { return std::chrono::steady_clock::time_point{}; };
    }
    std::string in(const std::string& name) const { return folder_ + "/" + name; }
    void create(const std::string& name) const {
        const int fd = os::createEntry(in(name), O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
    }

    std::string folder_;
};

// Each name is asked in a case its stat forms (as given, upper, lower) miss, so that
// only the listing can answer.
TEST_F(ListingTest, OwnCreationsRenamesAndRemovalsKeepTheListing) {
    stopListingClock();
    ASSERT_EQ(found("Datei7.Dbf"), "datei7.dbf");
    const std::uint64_t first = reads();
    for (int i = 0; i < 2000; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_EQ(found("Neu" + n + ".Dbf"), "") << i;
        create("nEu" + n + ".dBf");
        ASSERT_EQ(found("Neu" + n + ".Dbf"), "nEu" + n + ".dBf") << i;
        if (i % 10 == 3) {
            ASSERT_EQ(os::renameEntry(in("nEu" + n + ".dBf"), in("uMbenannt" + n + ".dBf")), 0);
            EXPECT_EQ(found("Neu" + n + ".Dbf"), "") << i;
            EXPECT_EQ(found("Umbenannt" + n + ".Dbf"), "uMbenannt" + n + ".dBf") << i;
        }
        if (i % 10 == 7) {
            ASSERT_EQ(os::removeEntry(in("nEu" + n + ".dBf")), 0);
            EXPECT_EQ(found("Neu" + n + ".Dbf"), "") << i;
        }
    }
    // A few readings while the listing learns how the file system stamps its changes (at
    // most one a tick of the clock until one of its own changes shows it, which a busy
    // machine may delay by a tick or two), never one for each of the 2,000 looks.
    EXPECT_LE(reads() - first, 50u);
}

// Names that differ only in case and names of one beginning: the smallest of those that
// fold alike answers a name, a beginning answers every name that begins so whatever its
// case (a name of two beginnings twice), and an own creation and removal keep both.
TEST_F(ListingTest, NamesOfOneFoldAndOfOneBeginning) {
    stopListingClock();
    for (const char* name : {"Ka12.Pdf", "KA12.Pdf", "ka12-001.PDF", "KA120.PDF", "KB12.PDF", "ka1.pdf"})
        touch(std::string("daten/") + name);
    os::forgetListings();
    EXPECT_EQ(found("kA12.pdF"), "KA12.Pdf");
    const auto beginning = [this](std::vector<std::string> prefixes) {
        std::vector<std::string> names = os::namesBeginningWith(folder_, prefixes);
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> ka12 = {"KA12.Pdf", "KA120.PDF", "Ka12.Pdf", "ka12-001.PDF"};
    EXPECT_EQ(beginning({"kA12"}), ka12);
    EXPECT_EQ(beginning({"KA12", "kb"}), (std::vector<std::string>{"KA12.Pdf", "KA120.PDF", "KB12.PDF", "Ka12.Pdf",
                                                                   "ka12-001.PDF"}));
    EXPECT_EQ(beginning({"ka12-", "KA12-0"}), (std::vector<std::string>{"ka12-001.PDF", "ka12-001.PDF"}));
    EXPECT_EQ(beginning({"kc"}), std::vector<std::string>{});
    create("KA12-002.PDF");
    ASSERT_EQ(os::removeEntry(in("KA12.Pdf")), 0);
    EXPECT_EQ(found("kA12.pdF"), "Ka12.Pdf");
    EXPECT_EQ(beginning({"ka12-"}), (std::vector<std::string>{"KA12-002.PDF", "ka12-001.PDF"}));
}

// The Latin letters of UTF-8 fold as ASCII's do: a name of umlauts in a case its stat
// forms miss is found through the listing, after the folder's reading and after an own
// creation, and so is every name of a beginning of umlauts.
TEST_F(ListingTest, NamesOfUmlautsWhateverTheirCase) {
    stopListingClock();
    for (const char* name : {"Übersicht-Müller.PDF", "übersicht-MÜLLER.pdf", "Ubersicht.PDF"})
        touch(std::string("daten/") + name);
    os::forgetListings();
    EXPECT_EQ(found("üBERSICHT-mÜLLER.pdf"), "Übersicht-Müller.PDF");
    create("ärger-Ölig.pdf");
    EXPECT_EQ(found("ÄRGER-öLIG.PDF"), "ärger-Ölig.pdf");
    std::vector<std::string> names = os::namesBeginningWith(folder_, {"ÜBERSICHT"});
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Übersicht-Müller.PDF", "übersicht-MÜLLER.pdf"}));
}

// A second process that makes its changes on its parent's word, each answered once made.
class Neighbour {
public:
    explicit Neighbour(const std::string& folder) {
        int toChild[2], toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            serve(folder, toChild[0], toParent[1]);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        out_ = toChild[1];
        in_ = toParent[0];
    }
    ~Neighbour() {
        if (pid_ <= 0) return;
        ::close(out_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::close(in_);
    }
    bool running() const { return pid_ > 0; }

    // 'c' creates, 'r' removes, 'm' renames `name` to `other`, 'h' creates `name` and
    // sets the folder's times back; whether it was done.
    bool change(char what, const std::string& name, const std::string& other = "") {
        const std::string line = what + name + "/" + other + "\n";
        if (::write(out_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return false;
        char answer = 0;
        return ::read(in_, &answer, 1) == 1 && answer == '+';
    }

private:
    // The child: plain system calls only, no cache of its own.
    [[noreturn]] static void serve(const std::string& folder, int in, int out) {
        std::string line;
        char c = 0;
        while (::read(in, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            const std::size_t slash = line.find('/');
            const std::string name = folder + "/" + line.substr(1, slash - 1);
            const std::string other = folder + "/" + line.substr(slash + 1);
            bool done = false;
            if (line[0] == 'c') {
                const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                done = fd >= 0 && ::close(fd) == 0;
            } else if (line[0] == 'r') {
                done = ::unlink(name.c_str()) == 0;
            } else if (line[0] == 'm') {
                done = ::rename(name.c_str(), other.c_str()) == 0;
            } else if (line[0] == 'h') {
                // A change the folder's stamp does not show: its times set back after it.
                struct stat st;
                int fd = -1;
                done = ::stat(folder.c_str(), &st) == 0 &&
                       (fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644)) >= 0 && ::close(fd) == 0;
                const timespec times[2] = {st.st_atim, st.st_mtim};
                done = done && ::utimensat(AT_FDCWD, folder.c_str(), times, 0) == 0;
            }
            const char answer = done ? '+' : '-';
            if (::write(out, &answer, 1) != 1) break;
            line.clear();
        }
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
};

// The other process changes the folder just before or just after one of this process's
// own changes, all within one tick of the clock: the next look sees it.
TEST_F(ListingTest, ChangesOfAnotherProcessAreSeenAtTheNextLook) {
    for (int i = 0; i < 100; ++i) {
        create("wEg" + std::to_string(i) + ".dbf");
        create("aLt" + std::to_string(i) + ".dbf");
    }
    Neighbour neighbour(folder_);
    ASSERT_TRUE(neighbour.running());
    ASSERT_EQ(found("Weg0.Dbf"), "wEg0.dbf");
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_TRUE(neighbour.change('c', "fReMd" + n + ".dbf"));
        create("eIgen" + n + ".dbf");
        EXPECT_EQ(found("Fremd" + n + ".Dbf"), "fReMd" + n + ".dbf") << i;
        create("eIgen" + n + "b.dbf");
        ASSERT_TRUE(neighbour.change('c', "zWeit" + n + ".dbf"));
        EXPECT_EQ(found("Zweit" + n + ".Dbf"), "zWeit" + n + ".dbf") << i;
        ASSERT_TRUE(neighbour.change('r', "wEg" + n + ".dbf"));
        EXPECT_EQ(found("Weg" + n + ".Dbf"), "") << i;
        ASSERT_TRUE(neighbour.change('m', "aLt" + n + ".dbf", "nEu" + n + ".dbf"));
        create("eIgen" + n + "c.dbf");
        EXPECT_EQ(found("Alt" + n + ".Dbf"), "") << i;
        EXPECT_EQ(found("Neu" + n + ".Dbf"), "nEu" + n + ".dbf") << i;
        EXPECT_EQ(found("Eigen" + n + "c.Dbf"), "eIgen" + n + "c.dbf") << i;
    }
}

// The other process changes the folder between this process's look at the folder's
// stamp and its own change, where the stamps around the own change can't tell the two
// apart: the next look sees the other's name, and its work file among the names with a
// tilde. On a file system of this machine the kernel reports the other's change; on a
// share (simulated: no reports) the listing is read anew for a name it lacks, and for its
// names with a tilde, once this process changed the folder. The file system's stamps
// taken for exact, so that no stamp of the tick a listing was read in has it read again
// in the next tick.
TEST_F(ListingTest, AnotherProcesssChangeBesideAnOwnChangeIsSeenAtTheNextLook) {
    os::testing::stampGranularityNanos = 0;
    Neighbour neighbour(folder_);
    ASSERT_TRUE(neighbour.running());
    std::string meanwhile;  // what the other process makes just before the own change
    bool made = false;
    os::testing::beforeOwnChange = [&] {
        if (!meanwhile.empty()) made = neighbour.change('c', std::exchange(meanwhile, ""));
    };
    for (const bool watched : {false, true}) {  // (a share first: no watch of the folder yet)
        SCOPED_TRACE(watched ? "a folder of this machine" : "a share's folder");
        os::testing::watchFolders = watched;
        os::forgetListings();
        ASSERT_EQ(found("Nirgends.Dbf"), "");
        const std::uint64_t first = reads();
        for (int i = 0; i < 50; ++i) {
            const std::string n = (watched ? "w" : "s") + std::to_string(i);
            meanwhile = "fReMd" + n + ".dbf";
            create("eIgen" + n + ".dbf");
            ASSERT_TRUE(made);
            EXPECT_EQ(found("Fremd" + n + ".Dbf"), "fReMd" + n + ".dbf") << i;
            EXPECT_EQ(found("Eigen" + n + ".Dbf"), "eIgen" + n + ".dbf") << i;
            meanwhile = "aRbeit" + n + ".~1";
            ASSERT_EQ(os::renameEntry(in("eIgen" + n + ".dbf"), in("aNders" + n + ".dbf")), 0);
            ASSERT_TRUE(made);
            std::uint64_t generation = 0;
            const std::vector<std::string> tilde = os::namesWithTilde(folder_, generation);
            EXPECT_NE(std::find(tilde.begin(), tilde.end(), "aRbeit" + n + ".~1"), tilde.end()) << i;
            EXPECT_EQ(found("Anders" + n + ".Dbf"), "aNders" + n + ".dbf") << i;
        }
        EXPECT_GT(reads(), first);
        // Own changes alone keep the listing of this machine's folder.
        if (watched) {
            const std::uint64_t before = reads();
            for (int i = 0; i < 50; ++i) {
                create("aLlein" + std::to_string(i) + ".dbf");
                EXPECT_EQ(found("Allein" + std::to_string(i) + ".Dbf"), "aLlein" + std::to_string(i) + ".dbf");
                EXPECT_EQ(found("Nirgends.Dbf"), "");
            }
            EXPECT_LE(reads() - before, 2u);
        }
    }
}

// A change no report tells of and the folder's stamp does not show (its time set back,
// as a share's server may leave it) is seen once the listing is two seconds old, at the
// first look after, and not before: the listing's age told by a clock the test sets.
TEST_F(ListingTest, AListingTwoSecondsOldIsReadAnew) {
    auto now = std::chrono::steady_clock::now();
    os::testing::listingClock = [&] { return now; };
    os::testing::watchFolders = false;
    os::forgetListings();
    // A stamp long past, so that no tick of the clock has the listing read again.
    const timespec old[2] = {{1577836800, 0}, {1577836800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder_.c_str(), old, 0), 0);
    ASSERT_EQ(found("Spaet.Dbf"), "");  // the listing read
    Neighbour neighbour(folder_);
    ASSERT_TRUE(neighbour.running());
    ASSERT_TRUE(neighbour.change('h', "sPaet.dbf"));
    now += std::chrono::milliseconds(1900);
    EXPECT_EQ(found("Spaet.Dbf"), "") << "the listing not yet two seconds old";
    now += std::chrono::milliseconds(200);
    EXPECT_EQ(found("Spaet.Dbf"), "sPaet.dbf");
}

// The watches the kernel holds for this process: a line "inotify wd:" for each in the
// information of each inotify descriptor it has open.
int kernelWatches() {
    int watches = 0;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(fd.path(), ec).string() != "anon_inode:inotify") continue;
        std::ifstream info("/proc/self/fdinfo/" + fd.path().filename().string());
        for (std::string line; std::getline(info, line);) watches += line.rfind("inotify wd:", 0) == 0;
    }
    return watches;
}

// Each of 3,000 folders listed once (a name only its listing can answer): the kernel
// holds a watch only for the listings the process keeps, and none once they are
// forgotten, so that no folder listed long ago keeps reporting its changes.
TEST_F(ListingTest, FoldersListedAndForgottenKeepNoWatch) {
    os::forgetListings();
    ASSERT_EQ(kernelWatches(), 0);
    std::vector<std::string> folders;
    for (int i = 0; i < 3000; ++i) folders.push_back(folder("viele/f" + std::to_string(i)));
    EXPECT_EQ(os::nameInFolder(folders[0], "Fehlt.Dbf"), "");
    if (kernelWatches() == 0) GTEST_SKIP() << "the folders here are not watched (not a file system of this machine)";
    for (const std::string& f : folders) EXPECT_EQ(os::nameInFolder(f, "Fehlt.Dbf"), "") << f;
    EXPECT_LT(kernelWatches(), 1000) << "the listings the process keeps, not every folder it listed";
    os::forgetListings();
    EXPECT_EQ(kernelWatches(), 0);
}

// The file tools' changes of a folder, each made to one name there: whether the name
// is there before (made through the listing) and after.
struct ToolChange {
    const char* tool;
    bool thereBefore, thereAfter;
    std::function<void(const std::string& path)> make;
};

// (A change to a new name through os::native looks the name up first, which reads the
// listing anew when another process changed the folder before; one to a name that is
// there, and a lock slot's file, take the folder as the listing last saw it.)
std::vector<ToolChange> toolChanges(const std::string& source) {
    auto copy = [source](const std::string& path) { os::copyFileUnsynced(source, path); };
    auto replace = [](const std::string& path) { ASSERT_EQ(os::writeWholeSharedFileCode(path, "neu\n"), os::code::kOk); };
    return {
        {"copyFileUnsynced", false, true, copy},
        {"copyFileUnsynced over a file", true, true, copy},
        {"writeWholeSharedFileCode", false, true, replace},
        {"writeWholeSharedFileCode over a file", true, true, replace},
        {"makeFolder", false, true, [](const std::string& path) { ASSERT_EQ(os::makeFolder(path), os::code::kOk); }},
        {"LockSlot", false, true,
         [](const std::string& path) {
             os::LockSlot slot;
             ASSERT_TRUE(slot.take(path, 1));
         }},
        {"deleteFile", true, false, [](const std::string& path) { ASSERT_EQ(os::deleteFile(path), os::code::kOk); }},
    };
}

// A name with the case of each letter turned: a name of mixed case so asked is found
// only through the listing.
std::string swappedCase(std::string name) {
    for (char& c : name) c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : static_cast<char>(std::toupper(c));
    return name;
}

class ToolChangeTest : public ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        source_ = touch("vorlage/muster.dbf");
        other_ = folder("andere");
        touch("andere/datei.dbf");
        // Past the tick of the other folder's stamp, so that its first reading settles it:
        // one read in that tick is read again in the next, whatever this process does.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Makes `name` for a change that finds it there (through the listing).
    void prepare(const ToolChange& change, const std::string& name) {
        if (change.thereBefore) create(name);
    }
    std::uint64_t otherReads() const {
        std::uint64_t generation = 0;
        os::namesWithTilde(other_, generation);
        return generation;
    }

    // The change's name without blanks, for the names it makes.
    static std::string tag(const ToolChange& change) {
        std::string out;
        for (const char* c = change.tool; *c; ++c)
            if (*c != ' ') out += *c;
        return out;
    }

    std::string source_, other_;
};

// Each of the file tools' changes, made 1,000 times in one folder with a look after
// each in a case only the listing answers: the listing keeps in step without being read
// again, and the listing of another folder stays as it was.
TEST_F(ToolChangeTest, TheFileToolsKeepTheListingOfTheFolderTheyChange) {
    stopListingClock();
    for (const ToolChange& change : toolChanges(source_)) {
        SCOPED_TRACE(change.tool);
        const std::string stem = "t" + tag(change) + "_";
        for (int i = 0; i < 1000; ++i) prepare(change, stem + std::to_string(i) + ".dBf");
        ASSERT_EQ(os::nameInFolder(other_, "Datei.Dbf"), "datei.dbf");
        ASSERT_EQ(found("Datei7.Dbf"), "datei7.dbf");
        const std::uint64_t first = reads(), otherFirst = otherReads();
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < 1000; ++i) {
            const std::string name = stem + std::to_string(i) + ".dBf";
            ASSERT_NO_FATAL_FAILURE(change.make(in(name))) << i;
            ASSERT_EQ(found(swappedCase(name)), change.thereAfter ? name : "") << i;
            if (i > 0) continue;
            EXPECT_EQ(os::nameInFolder(other_, "Datei.Dbf"), "datei.dbf");
            EXPECT_EQ(otherReads(), otherFirst);
        }
        // A handful, and one for each time a listing grew older than the two seconds it
        // is trusted: a loaded machine's slow syncs read it more often, never once a change.
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
        EXPECT_LE(reads() - first, 5u + static_cast<std::uint64_t>(seconds) / 2 + 1) << seconds << " s";
    }
}

// Another process changes the folder just before and just after each of the file
// tools' changes: the next look sees it.
TEST_F(ToolChangeTest, ChangesOfAnotherProcessBesideTheFileToolsAreSeenAtTheNextLook) {
    Neighbour neighbour(folder_);
    ASSERT_TRUE(neighbour.running());
    for (const ToolChange& change : toolChanges(source_)) {
        SCOPED_TRACE(change.tool);
        const std::string stem = "n" + tag(change) + "_";
        for (int i = 0; i < 50; ++i) {
            const std::string n = std::to_string(i);
            prepare(change, stem + n + "a.dBf");
            prepare(change, stem + n + "b.dBf");
            ASSERT_EQ(found("Datei7.Dbf"), "datei7.dbf");
            ASSERT_TRUE(neighbour.change('c', "vOr" + stem + n + ".dbf"));
            ASSERT_NO_FATAL_FAILURE(change.make(in(stem + n + "a.dBf")));
            EXPECT_EQ(found("Vor" + stem + n + ".Dbf"), "vOr" + stem + n + ".dbf") << i;
            ASSERT_NO_FATAL_FAILURE(change.make(in(stem + n + "b.dBf")));
            ASSERT_TRUE(neighbour.change('c', "nAch" + stem + n + ".dbf"));
            EXPECT_EQ(found("Nach" + stem + n + ".Dbf"), "nAch" + stem + n + ".dbf") << i;
            ASSERT_TRUE(neighbour.change('r', "nAch" + stem + n + ".dbf"));
            EXPECT_EQ(found("Nach" + stem + n + ".Dbf"), "") << i;
        }
    }
}

}  // namespace
