// A word index in a folder the office's users share: nothing the library writes goes
// through a link a colleague planted inside the index's folder or at its build's name,
// and every user of the group reads and changes what another's build or change left,
// whatever their umask.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "os/drivemap.h"
#include "support/filerights.h"
#include "support/files.h"
#include "support/officeusers.h"
#include "support/tempdir.h"
#include "wordindex/engine.h"
#include "wordindex/protocol.h"

namespace {

namespace fs = std::filesystem;
namespace error = wordindex::error;
using wordindex::Engine;

const char* const kCreate = "&C&C:\\IDX\\ARTIKEL.WRT&&1&I1,C,N&I1,C,N";
const char* const kOpen = "&O&C:\\IDX\\ARTIKEL.WRT&1";

std::string record(int n, const std::string& number, const std::string& text) {
    return std::to_string(n) + "\\" + wordindex::escapeValue(number) + "\\" + wordindex::escapeValue(text);
}

// The answer of the first command that failed, error 0 when each was done.
wordindex::Answer runAll(Engine& e, const std::vector<std::string>& commands) {
    for (const std::string& c : commands)
        if (wordindex::Answer a = e.run(c); a.error) return a;
    return {};
}

// The record numbers the search for `word` finds in a fresh session.
std::vector<int> found(const std::string& word) {
    Engine e;
    std::vector<int> out;
    if (e.run(kOpen).error) return {-1};
    for (auto a = e.run("S\\1\\\\0\\" + word); a.error == error::kOk; a = e.run("N\\1")) out.push_back(a.value);
    return out;
}

std::string foundText(const std::string& word) {
    std::string out;
    for (const int n : found(word)) out += (out.empty() ? "" : ",") + std::to_string(n);
    return out;
}

class SharedIndex : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_);
        saved_ = os::drives();
        os::setDrives(os::DriveMap(dir_.path().string()));
    }
    void TearDown() override { os::setDrives(saved_); }

    // The index built anew with record 1 ("Kabel").
    void buildIndex() {
        Engine e;
        ASSERT_EQ(runAll(e, {kCreate, "B\\1\\" + record(1, "A1", "Kabel"), "B\\1\\0"}).error, 0);
    }
    // The colleague's file, with its bytes as they were.
    void expectVictimUntouched() const {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(victim_)));
        EXPECT_EQ(testsupport::readFile(victim_), "Brief an die Bank");
        EXPECT_EQ(testsupport::permissionsOf(victim_), 0600u) << "the colleague's file was given the index's rights";
    }

    testsupport::TempDir dir_, home_;
    const fs::path folder_ = dir_.path() / "idx";
    const fs::path index_ = folder_ / "ARTIKEL.WRT";
    const std::string victim_ = home_.file("brief.txt");
    os::DriveMap saved_;
};

// A link a colleague put in the index's folder, in place of one of its files (that file
// moved away) or of the lock file the library makes, or a fifo there: the next change
// writes through none, and reads none.
TEST_F(SharedIndex, NoChangeWritesThroughALinkInsideTheIndexsFolder) {
    for (const char* name : {"flintlock", "postlist.glass", "termlist.glass", "docdata.glass", "iamglass"}) {
        for (const char* const kind : {"a link", "a fifo", "a second name of a colleague's file"}) {
            SCOPED_TRACE(std::string(name) + " (" + kind + ")");
            const bool fifo = kind == std::string("a fifo"), hardLink = kind[0] == 's';
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            buildIndex();
            if (HasFatalFailure()) return;
            testsupport::writeFile(victim_, "Brief an die Bank");
            fs::permissions(victim_, fs::perms(0600));
            Engine e;
            ASSERT_EQ(e.run(kOpen).error, error::kOk);
            const fs::path at = index_ / name;
            if (fs::exists(fs::symlink_status(at))) fs::rename(at, home_.path() / "weggeräumt");
            if (fifo) ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0);
            else if (hardLink) fs::create_hard_link(victim_, at);
            else testsupport::plantLink(victim_, at.string());
            e.run("I\\1\\" + record(2, "A2", "Kabelschuh"));
            e.run("S\\1\\\\0\\kabel");
            expectVictimUntouched();
            EXPECT_FALSE(fs::is_symlink(at)) << "the link still stands";
            const bool pipe = fs::is_fifo(fs::symlink_status(at));
            EXPECT_FALSE(pipe) << "the fifo still stands";
            EXPECT_EQ(fs::hard_link_count(victim_), 1u) << "the colleague's file is still a file of the index";
            fs::remove(home_.path() / "weggeräumt");
        }
    }
}

// A colleague plants links to their own private file, second names of it and fifos at
// the names the library uses in the index's folder, over and over, while the first user
// saves one article after another: no save writes through any of them or hangs on one,
// and every save is found.
TEST_F(SharedIndex, NothingPlantedInALoopDuringSavesIsWrittenThroughOrHangsASave) {
    buildIndex();
    if (HasFatalFailure()) return;
    testsupport::writeFile(victim_, "Brief an die Bank");
    fs::permissions(victim_, fs::perms(0600));
    const std::vector<std::string> names = {"docdata.glass", "synonym.glass", "position.glass", "spelling.glass",
                                            "v.tmp", "flintlock", "termlist.glass", "postlist.glass"};
    const pid_t planter = ::fork();
    if (planter == 0) {
        for (std::size_t round = 0;; ++round) {
            const std::string at = (index_ / names[round % names.size()]).string();
            switch (round / names.size() % 3) {
            case 0: (void)!::symlink(victim_.c_str(), at.c_str()); break;
            case 1: (void)!::link(victim_.c_str(), at.c_str()); break;
            default: (void)!::mkfifo(at.c_str(), 0666); break;
            }
        }
    }
    ASSERT_GT(planter, 0);
    std::vector<int> saved;
    {
        Engine e;
        ASSERT_EQ(e.run(kOpen).error, error::kOk);
        for (int n = 2; n <= 61; ++n) {
            const wordindex::Answer a = e.run("I\\1\\" + record(n, "A" + std::to_string(n), "Kabelschuh"));
            if (a.error == error::kOk) saved.push_back(n);
            else ADD_FAILURE() << "save " << n << ": " << a.text;
            e.run("S\\1\\\\0\\kabelschuh");
        }
    }
    ::kill(planter, SIGKILL);
    ::waitpid(planter, nullptr, 0);
    expectVictimUntouched();
    for (const std::string& name : names) {
        const fs::path at = index_ / name;
        const auto st = fs::symlink_status(at);
        if (fs::is_symlink(st) || fs::is_fifo(st) || (fs::is_regular_file(st) && fs::hard_link_count(at) > 1))
            fs::remove(at);
    }
    EXPECT_EQ(fs::hard_link_count(victim_), 1u) << "the colleague's file is a file of the index";
    std::string want;
    for (const int n : saved) want += (want.empty() ? "" : ",") + std::to_string(n);
    EXPECT_EQ(foundText("kabelschuh"), want);
}

// Searches while another workstation builds the index anew, over and over: each answers
// from the old index or the new one (both hold record 1), never that there is none.
TEST_F(SharedIndex, ASearchDuringAnotherRebuildAnswersFromTheOldIndexOrTheNew) {
    buildIndex();
    if (HasFatalFailure()) return;
    const pid_t builder = ::fork();
    if (builder == 0) {
        for (int n = 0; n < 40; ++n) {
            Engine e;
            if (runAll(e, {kCreate, "B\\1\\" + record(1, "A1", "Kabel"), "B\\1\\0"}).error != 0) ::_exit(1);
        }
        ::_exit(0);
    }
    ASSERT_GT(builder, 0);
    int searches = 0, wrong = 0, status = 0;
    std::string last;
    for (pid_t ended = 0; ended == 0; ++searches) {
        ended = ::waitpid(builder, &status, WNOHANG);
        if (const std::string answer = foundText("kabel"); answer != "1") {
            ++wrong;
            last = answer;
        }
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the rebuilds failed";
    EXPECT_EQ(wrong, 0) << "of " << searches << " searches; the last answered " << last;
}

// The build's folder moved away by a colleague during the build and a link to their own
// folder put at its name: the build writes nothing there, and says that it failed; the
// index it was to replace stays.
TEST_F(SharedIndex, ABuildWritesNothingThroughALinkPutAtItsFoldersName) {
    buildIndex();
    if (HasFatalFailure()) return;
    const fs::path colleague = home_.path() / "kollege";
    fs::create_directories(colleague);
    Engine e;
    ASSERT_EQ(runAll(e, {kCreate, "B\\1\\" + record(1, "Z1", "Zange")}).error, 0);
    fs::path build;
    for (const auto& entry : fs::directory_iterator(folder_))
        if (entry.path().filename().string().rfind("ARTIKEL.WRT.new-", 0) == 0) build = entry.path();
    ASSERT_FALSE(build.empty()) << "no build folder";
    fs::rename(build, home_.path() / "weg");
    testsupport::plantLink(colleague.string(), build.string());
    EXPECT_EQ(e.run("B\\1\\0").error, error::kFailed);
    EXPECT_TRUE(fs::is_empty(colleague)) << "written into the colleague's folder";
    EXPECT_EQ(foundText("kabel"), "1") << "the old index";
    EXPECT_TRUE(fs::is_symlink(build)) << "the colleague's link is left as it is";
}

// Two users of the office's group under one umask, in the office's folders: what the
// first built and changed, the second opens and changes, and the first finds the
// second's change, session after session; every file of the index has the folder's
// rights and group.
TEST_F(SharedIndex, EveryUserOfTheGroupChangesWhatAnotherBuiltOrChanged) {
    if (const std::string why = testsupport::whyNoOfficeUsers(dir_.path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(dir_.path().c_str(), 0711);
    using testsupport::kUserA;
    using testsupport::kUserB;
    using testsupport::runAs;
    auto change = [](int n, const std::string& text) {
        return [n, text] {
            Engine e;
            const wordindex::Answer a = runAll(e, {kOpen, "I\\1\\" + record(n, "A" + std::to_string(n), text)});
            return a.error == 0 ? std::string("done") : "error " + std::to_string(a.error) + ": " + a.text;
        };
    };
    ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
    // A sticky folder the group writes (3770) is refused at the start (frame/stickyordner.h).
    for (const mode_t folderMode : {mode_t(02770), mode_t(02775), mode_t(0770)}) {
        for (const mode_t umask : {mode_t(022), mode_t(077)}) {
            SCOPED_TRACE(testsupport::octal(folderMode) + " under umask " + testsupport::octal(umask));
            fs::remove_all(index_);
            ASSERT_EQ(::chmod(folder_.c_str(), folderMode), 0);
            ASSERT_EQ(runAs(kUserA, [&] {
                          Engine e;
                          return runAll(e, {kCreate, "B\\1\\" + record(1, "A1", "Kabel"), "B\\1\\0"}).error == 0
                                     ? std::string("built")
                                     : std::string("not built");
                      }, umask),
                      "built");
            EXPECT_EQ(runAs(kUserA, change(2, "Zange"), umask), "done");
            EXPECT_EQ(runAs(kUserB, change(3, "Zangenschlüssel"), umask), "done");
            EXPECT_EQ(runAs(kUserA, change(4, "Zangensatz"), umask), "done");
            EXPECT_EQ(runAs(kUserB, change(5, "Zangenhalter"), umask), "done");
            for (const auto& user : {kUserA, kUserB})
                EXPECT_EQ(runAs(user, [] { return foundText("zange"); }, umask), "2,3,4,5");
            for (const auto& entry : fs::directory_iterator(index_)) {
                const std::string file = entry.path().string();
                // The group's rights the folder's, everybody else's never past the umask's.
                EXPECT_EQ(testsupport::permissionsOf(file), folderMode & 0666 & ~(umask & 07)) << file;
                EXPECT_EQ(testsupport::groupOf(file), testsupport::kOfficeGroup) << file;
            }
        }
    }
}

}  // namespace
