// What a user outside the office's group plants at the name of a table's file in a
// folder everybody writes (1777): a fifo, or a second name of another table's file. A
// member's open of her own table is refused at once with the file's name and what
// stands there, never waits on the fifo and never reads the other table's file as a
// damaged journal; nothing is written anywhere. A save refused so stays refused: the
// change is not written later behind the member's back (at the close, an unlock, a move
// of the record pointer), and she saves it again once the plant is gone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/files.h"
#include "support/officeusers.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace {

namespace fs = std::filesystem;
using dbf::OpenMode;
using testsupport::kStranger;
using testsupport::kUserA;
using testsupport::runAs;

const dbf::Structure kOneName = {{"NAME", 'C', 20, 0}};

// A table of a few records made at `path`, with an index on NAME at `index` where given.
std::string tableMadeAt(const std::string& path, const std::string& index = {}) {
    dbf::Table::create(path, kOneName);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    if (!a.open(path, "", OpenMode::Exclusive)) return "not opened";
    for (int k = 1; k <= 3; ++k) {
        if (!a.appendBlank()) return "not appended";
        a.fieldPut("NAME", xb::Value("N" + std::to_string(k)));
    }
    a.commit();
    if (!index.empty()) a.createIndex(index, "NAME");
    return "made";
}

// A record written into the table at `path` as a workstation writes it: "written", or
// the engine's reason. A child that still waits after a while is ended: "no answer".
std::string recordWrittenTo(const std::string& path, const std::string& index = {}) {
    ::alarm(30);
    try {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, "", OpenMode::Shared)) return "not opened";
        if (!index.empty()) a.addIndex(index);
        if (!a.appendBlank()) return "not appended";
        a.fieldPut("NAME", xb::Value("NEU"));
        a.commit();
        return "written";
    } catch (const dbf::Error& e) {
        return e.what();
    }
}

class PlantedNames : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = testsupport::whyNoOfficeUsers(dir_.path()); !why.empty()) GTEST_SKIP() << why;
        ::chmod(dir_.path().c_str(), 0711);
        fs::create_directories(folder_);
        ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
    }
    std::string at(const std::string& name) const { return (folder_ / name).string(); }
    testsupport::TempDir dir_;
    const fs::path folder_ = dir_.path() / "VEQ";
};

TEST_F(PlantedNames, AMembersOpenIsRefusedAtOnceNamingWhatStandsThere) {
    const struct {
        const char* what;
        const char* name;      // where the plant stands
        const char* expected;  // in the reason
        std::function<int(const std::string&)> plant;
        const testsupport::OfficeUser* planter = &kStranger;
        const char* index = "";  // the index the member's write keeps
    } cases[] = {
        {"a fifo at the journal's name", "T.JNL", "is a fifo",
         [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); }},
        {"a fifo at the table's name", "T.DBF", "is a fifo",
         [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); }},
        {"a second name of another table at the journal's name", "T.JNL", "is a second name of another file",
         [this](const std::string& name) { return ::link(at("U.DBF").c_str(), name.c_str()); }},
        {"a second name of another table at the table's name", "T.DBF", "has a second name",
         [this](const std::string& name) { return ::link(at("U.DBF").c_str(), name.c_str()); }},
        {"a second name of another table open to everybody at the table's name", "T.DBF", "has a second name",
         [this](const std::string& name) {
             return ::chmod(at("U.DBF").c_str(), 0666) | ::link(at("U.DBF").c_str(), name.c_str());
         }},
        {"a second name of another table's index at the index's name", "T.NTX", "has a second name",
         [this](const std::string& name) { return ::link(at("U.NTX").c_str(), name.c_str()); }, &kStranger,
         "T.NTX"},
        {"the member's table given a second name beside it", "T.DBF", "has a second name",
         [this](const std::string& name) { return ::link(name.c_str(), at("KOPIE.DBF").c_str()); }, &kUserA},
        {"the member's index given a second name beside it", "T.NTX", "has a second name",
         [this](const std::string& name) { return ::link(name.c_str(), at("KOPIE.NTX").c_str()); }, &kUserA,
         "T.NTX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"T.DBF", "T.NTX", "T.JNL", "U.DBF", "U.NTX", "KOPIE.DBF", "KOPIE.NTX"})
            fs::remove(at(name));
        // The other table is the stranger's, which his hard link may name.
        ASSERT_EQ(runAs(kStranger, [&] { return tableMadeAt(at("U.DBF"), at("U.NTX")); }), "made");
        // The member's own table, where the plant does not take its place.
        const bool atOwnName = c.planter == &kUserA;
        if (std::string(c.name) == "T.NTX" || std::string(c.name) == "T.JNL" || atOwnName) {
            ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at("T.DBF"), atOwnName && *c.index ? at(c.index) : std::string()); }),
                      "made");
        }
        std::map<std::string, std::string> before;
        for (const char* name : {"T.DBF", "T.NTX", "U.DBF", "U.NTX"})
            if (fs::exists(at(name))) before[name] = testsupport::readFile(at(name));
        ASSERT_EQ(runAs(*c.planter, [&] { return std::to_string(c.plant(at(c.name))); }), "0");
        const std::string index = *c.index ? at(c.index) : std::string();
        const std::string reason = runAs(kUserA, [&] { return recordWrittenTo(at("T.DBF"), index); });
        EXPECT_NE(reason.find(c.name), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.expected), std::string::npos) << reason;
        EXPECT_EQ(reason.find("damaged"), std::string::npos) << reason;
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(testsupport::readFile(at(name)) == bytes) << name << " was written";
    }
}

// A member at her workstation: a child process as `user` that holds one work area over
// the steps it is told, one at a time (step(n) runs steps[n] and answers its text), so
// that others may act between them.
class Workstation {
public:
    Workstation(const testsupport::OfficeUser& user, std::vector<std::function<std::string(dbf::WorkArea&)>> steps) {
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(down[1]);
            ::close(up[0]);
            if (::setgroups(1, &user.group) != 0 || ::setgid(user.group) != 0 || ::setuid(user.uid) != 0) ::_exit(1);
            ::umask(022);
            dbf::Workspace ws;
            dbf::WorkArea& area = ws.select(1);
            for (unsigned char n = 0; ::read(down[0], &n, 1) == 1 && n < steps.size();) {
                ::alarm(30);
                std::string answer;
                try {
                    answer = steps[n](area);
                } catch (const std::exception& e) {
                    answer = std::string("refused: ") + e.what();
                }
                const std::uint32_t size = std::uint32_t(answer.size());
                if (::write(up[1], &size, sizeof size) != sizeof size ||
                    ::write(up[1], answer.data(), size) != ssize_t(size))
                    break;
            }
            ::_exit(0);
        }
        ::close(down[0]);
        ::close(up[1]);
        toChild_ = down[1];
        fromChild_ = up[0];
    }
    ~Workstation() {
        ::close(toChild_);
        ::close(fromChild_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;
    std::string step(unsigned char n) {
        std::uint32_t size = 0;
        if (::write(toChild_, &n, 1) != 1 || ::read(fromChild_, &size, sizeof size) != sizeof size)
            return "no answer";
        std::string answer(size, '\0');
        for (std::size_t at = 0; at < size;) {
            const ssize_t got = ::read(fromChild_, answer.data() + at, size - at);
            if (got <= 0) return "no answer";
            at += std::size_t(got);
        }
        return answer;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
};

// The name of the first record as another workstation of the member reads it now.
std::string firstNameAt(const std::string& path) {
    return runAs(kUserA, [&] {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, "", OpenMode::Shared)) return std::string("not opened");
        a.goTo(1);
        return xb::alltrim(a.fieldGet("NAME").text());
    });
}

TEST_F(PlantedNames, ASaveRefusedAtAPlantIsNeverWrittenLaterAndIsSavedAgainOnceItIsGone) {
    const struct {
        const char* what;
        const char* expected;  // in the reason
        std::function<int(const std::string&)> plant;
        // How the member leaves the record she was told is not saved.
        std::function<void(dbf::WorkArea&)> leave;
        OpenMode mode = OpenMode::Shared;
    } cases[] = {
        {"a fifo, the area closed", "is a fifo", [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); },
         [](dbf::WorkArea& a) { a.close(); }},
        {"a link, the area unlocked", "is a symbolic link", [this](const std::string& name) {
             return ::symlink(at("U.DBF").c_str(), name.c_str());
         },
         [](dbf::WorkArea& a) { a.unlock(); }},
        {"a fifo, the pointer moved", "is a fifo", [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); },
         [](dbf::WorkArea& a) { a.goTo(2); }},
        {"a link, the area closed with the plant still there", "is a symbolic link", [this](const std::string& name) {
             return ::symlink(at("U.DBF").c_str(), name.c_str());
         },
         [](dbf::WorkArea& a) { a.close(); }},
        {"a fifo, the table held alone, the area closed", "is a fifo",
         [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); }, [](dbf::WorkArea& a) { a.close(); },
         OpenMode::Exclusive},
        {"a link, the table held alone, the area closed with the plant still there", "is a symbolic link",
         [this](const std::string& name) { return ::symlink(at("U.DBF").c_str(), name.c_str()); },
         [](dbf::WorkArea& a) { a.close(); }, OpenMode::Exclusive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"T.DBF", "T.JNL", "U.DBF"}) fs::remove(at(name));
        ASSERT_EQ(runAs(kStranger, [&] { return tableMadeAt(at("U.DBF")); }), "made");
        ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at("T.DBF")); }), "made");
        const std::string other = testsupport::readFile(at("U.DBF"));
        const bool plantStays = std::string(c.what).find("still there") != std::string::npos;
        Workstation member(kUserA, {
            [&](dbf::WorkArea& a) {
                if (!a.open(at("T.DBF"), "", c.mode)) return std::string("not opened");
                a.goTo(1);
                if (!a.lockRecord()) return std::string("not locked");
                a.fieldPut("NAME", xb::Value("GEAENDERT"));
                return std::string("changed");
            },
            [&](dbf::WorkArea& a) {
                a.commit();
                return std::string("saved");
            },
            [&](dbf::WorkArea& a) {
                c.leave(a);
                return std::string("left");
            },
            [&](dbf::WorkArea& a) {
                // She enters it again and saves.
                if (!a.used() && !a.open(at("T.DBF"), "", c.mode)) return std::string("not opened");
                a.goTo(1);
                if (!a.lockRecord()) return std::string("not locked");
                a.fieldPut("NAME", xb::Value("NOCHMALS"));
                a.commit();
                a.close();
                return std::string("saved");
            },
        });
        ASSERT_EQ(member.step(0), "changed");
        ASSERT_EQ(runAs(kStranger, [&] { return std::to_string(c.plant(at("T.JNL"))); }), "0");
        const std::string refused = member.step(1);
        EXPECT_NE(refused.find("refused: "), std::string::npos) << refused;
        EXPECT_NE(refused.find("T.JNL"), std::string::npos) << refused;
        EXPECT_NE(refused.find(c.expected), std::string::npos) << refused;
        const auto plantTakenAway = [&] {
            return runAs(kStranger, [&] { return std::to_string(::unlink(at("T.JNL").c_str())); });
        };
        if (!plantStays) {
            ASSERT_EQ(plantTakenAway(), "0");
        }
        EXPECT_EQ(member.step(2), "left");
        if (plantStays) {
            ASSERT_EQ(plantTakenAway(), "0");
        }
        EXPECT_EQ(firstNameAt(at("T.DBF")), "N1") << "the change she was told is not saved was written";
        EXPECT_EQ(member.step(3), "saved");
        EXPECT_EQ(firstNameAt(at("T.DBF")), "NOCHMALS");
        EXPECT_TRUE(testsupport::readFile(at("U.DBF")) == other) << "the other table was written";
    }
}

// A colleague of the office's group swaps at the table's name, again and again, a fifo
// the member may not open with a copy of the table she may: her open is refused only for
// what it looked at, a fifo named as such, never with a bare "cannot open" that the start
// would take for a damaged table, and never because a fifo stood there a moment before.
TEST_F(PlantedNames, AFifoSwappedForTheTableInTheMomentOfAnOpenIsNamedOrOpened) {
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at("T.DBF")); }), "made");
    const std::string bytes = testsupport::readFile(at("T.DBF"));
    auto* swapsLeft = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(static_cast<void*>(swapsLeft), MAP_FAILED);
    new (swapsLeft) std::atomic<int>(4000);
    const std::string fifo = at("T.DBF.fifo"), copy = at("T.DBF.copy");
    const std::vector<std::string> answers = testsupport::runTogetherAs({
        {testsupport::kUserB,
         [&] {
             for (; swapsLeft->load() > 0; --*swapsLeft) {
                 ::mkfifo(fifo.c_str(), 0600);
                 ::rename(fifo.c_str(), at("T.DBF").c_str());
                 const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
                 if (fd >= 0) {
                     const bool whole = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
                     ::fchmod(fd, 0660);
                     ::close(fd);
                     if (whole) ::rename(copy.c_str(), at("T.DBF").c_str());
                 }
             }
             return std::string("done");
         },
         077},
        {kUserA,
         [&] {
             std::string untold;
             while (swapsLeft->load() > 0) {
                 try {
                     dbf::Table::tryOpen(at("T.DBF"), OpenMode::ReadOnly);
                 } catch (const dbf::Error& e) {
                     if (!dbf::refusedForWhatStandsThere(e)) untold = e.what();
                 }
             }
             return untold;
         },
         077},
    });
    EXPECT_EQ(answers[0], "done");
    EXPECT_EQ(answers[1], "") << "an open refused for what no longer stood at the name";
    ::munmap(swapsLeft, sizeof(std::atomic<int>));
}

// A colleague of the office's group puts a fifo the member may not open at the journal's
// name and takes it away again, over and over, while she saves: each save is saved or
// refused naming the fifo, never with a bare "cannot open the journal" for a fifo no
// longer there.
TEST_F(PlantedNames, AFifoComingAndGoingAtTheJournalsNameIsNamedOrSavedPast) {
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at("T.DBF")); }), "made");
    auto* plantsLeft = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(static_cast<void*>(plantsLeft), MAP_FAILED);
    new (plantsLeft) std::atomic<int>(3000);
    const std::string journal = at("T.JNL");
    const std::vector<std::string> answers = testsupport::runTogetherAs({
        {testsupport::kUserB,
         [&] {
             for (; plantsLeft->load() > 0; --*plantsLeft) {
                 if (::mkfifo(journal.c_str(), 0600) != 0) continue;
                 ::sched_yield();
                 // Only the fifo planted goes: nobody but its planter takes it away.
                 ::unlink(journal.c_str());
             }
             return std::string("done");
         },
         077},
        {kUserA,
         [&] {
             std::string untold;
             int saved = 0;
             while (plantsLeft->load() > 0) {
                 const std::string answer = recordWrittenTo(at("T.DBF"));
                 if (answer == "written") ++saved;
                 else if (answer.find("is a fifo") == std::string::npos) untold = answer;
             }
             return untold.empty() ? std::string("told") : untold;
         },
         077},
    });
    EXPECT_EQ(answers[0], "done");
    EXPECT_EQ(answers[1], "told") << "a save refused for what no longer stood at the journal's name";
    ::munmap(plantsLeft, sizeof(std::atomic<int>));
}

}  // namespace
